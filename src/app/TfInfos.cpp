/*
 * A general-purpose text window that outlives closing. Its close event is refused and the widget
 * is only hidden, so its text stays there for the next show.
 */
#include "app/TfInfos.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfInfos::TfInfos(QWidget *parent) : QWidget(parent)
{
    setObjectName("fInfos");
    setWindowTitle("Informations");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mInfos = new QPlainTextEdit(this);
    mInfos->setObjectName("mInfos");
    mInfos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(mInfos);
    resize(480, 320);
}

void TfInfos::closeEvent(QCloseEvent *event)
{
    event->ignore();
    // The window becomes a plain top-level window again before it hides.
    setWindowFlags(Qt::Window);
    hide();
}
