#pragma once

#include <QFrame>

class QPushButton;
class QWidget;

// The company menu bar placed at the top of the company and carrier-taxes windows: one button "Infos
// Transporteur", which the host window handles.
class TfrmMenuEntreprise : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmMenuEntreprise(QWidget *parent = nullptr);

    QWidget *pMenu;
    QPushButton *bInfosTransporteur;
};
