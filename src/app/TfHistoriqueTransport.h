#pragma once

#include <QWidget>

class QTextEdit;

// "Historique": the version history, newest first.
class TfHistoriqueTransport : public QWidget
{
    Q_OBJECT
public:
    explicit TfHistoriqueTransport(QWidget *parent = nullptr);

    static QString historyText();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Controls: private; tests and other code find them by object name
    QTextEdit *RichEdit1 = nullptr;
};
