#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// "Sponsor": an advertising panel.
class TfSponsor : public QWidget
{
    Q_OBJECT
public:
    explicit TfSponsor(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Controls: private; tests and other code find them by object name
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *bGo = nullptr;
};
