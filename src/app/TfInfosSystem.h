#pragma once

#include "session/WorkContext.h"

#include <QWidget>

class QPlainTextEdit;

// "Information Systeme": versions of the program, the system, the database engine and the database,
// connected users and the database size.
class TfInfosSystem : public QWidget
{
    Q_OBJECT
public:
    explicit TfInfosSystem(const WorkContext &context, QWidget *parent = nullptr);

private:
    // Controls: private; tests and other code find them by object name
    QPlainTextEdit *mInfos = nullptr;
};
