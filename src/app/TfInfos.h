#pragma once

#include <QWidget>

class QPlainTextEdit;

// "Informations": a hidden general-purpose window; closing it hides it instead of freeing it.
class TfInfos : public QWidget
{
    Q_OBJECT
public:
    explicit TfInfos(QWidget *parent = nullptr);
    QPlainTextEdit *mInfos = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};
