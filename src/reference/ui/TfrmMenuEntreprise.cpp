/*
 * Builds the one-button company menu bar as a fixed-height frame with no margins around its inner
 * panel.
 */
#include "reference/ui/TfrmMenuEntreprise.h"

#include <QHBoxLayout>
#include <QPushButton>

TfrmMenuEntreprise::TfrmMenuEntreprise(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("TfrmMenuEntreprise"));
    pMenu = new QWidget(this);
    pMenu->setObjectName(QStringLiteral("pMenu"));
    // 31 pixels hold the 29-pixel button plus the 1-pixel top and bottom margins set below: 29 + 1
    // + 1 = 31.
    pMenu->setFixedHeight(31);
    bInfosTransporteur = new QPushButton(QStringLiteral("Infos Transporteur"), pMenu);
    bInfosTransporteur->setObjectName(QStringLiteral("bInfosTransporteur"));
    bInfosTransporteur->setFixedSize(113, 29);
    auto *bar = new QHBoxLayout(pMenu);
    bar->setContentsMargins(1, 1, 1, 1);
    bar->addWidget(bInfosTransporteur);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pMenu);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}
