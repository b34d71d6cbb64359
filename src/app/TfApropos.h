#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// "A propos": the program's name and version.
class TfApropos : public QWidget
{
    Q_OBJECT
public:
    explicit TfApropos(QWidget *parent = nullptr);

private:
    // Controls: private; tests and other code find them by object name
    QLabel *lNomVersion = nullptr;
    QPushButton *Buttonclose = nullptr;
};
