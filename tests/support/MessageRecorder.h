#pragma once

#include "platform/desktop/Messages.h"

#include <QStringList>

// Records every message the system shows while it lives, and answers confirmations with `answer`.
class MessageRecorder
{
public:
    explicit MessageRecorder(bool answer = true);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QStringList texts;                 // every text, in order
    QList<platform::MessageKind> kinds;
    bool answer;

    QString last() const { return texts.isEmpty() ? QString() : texts.last(); }
    void clear() { texts.clear(); kinds.clear(); }

private:
    platform::MessageHandler previous_;
};
