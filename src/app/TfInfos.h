#pragma once

#include <QWidget>

class QPlainTextEdit;

// "Informations": a hidden general-purpose window; closing it hides it instead of freeing it.
class TfInfos : public QWidget
{
    Q_OBJECT
public:
    explicit TfInfos(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Controls: private; tests and other code find them by object name
    QPlainTextEdit *mInfos = nullptr;
};
