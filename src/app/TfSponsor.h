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
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *bGo = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
};
