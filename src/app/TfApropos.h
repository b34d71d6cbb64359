#pragma once

#include <QWidget>

struct WorkContext;

class QLabel;
class QPushButton;

// "A propos": the program's name and version.
class TfApropos : public QWidget
{
    Q_OBJECT
public:
    // The version shown is the context's run-time value.
    explicit TfApropos(const WorkContext &context, QWidget *parent = nullptr);

private:
    // Controls: private; tests and other code find them by object name
    QLabel *lNomVersion = nullptr;
    QPushButton *Buttonclose = nullptr;
};
