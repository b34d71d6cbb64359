/*
 * Replaces the platform message handler with one that appends each text and kind and returns
 * answer; the destructor restores the previous handler.
 */
#include "MessageRecorder.h"

MessageRecorder::MessageRecorder(bool answer_) : answer(answer_)
{
    previous_ = platform::setMessageHandler([this](platform::MessageKind kind, const QString &text) {
        texts << text;
        kinds << kind;
        return answer;
    });
}

MessageRecorder::~MessageRecorder() { platform::setMessageHandler(previous_); }
