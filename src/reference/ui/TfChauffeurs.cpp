/*
 * Drivers window: an editing window over the drivers store, with a navigator and a grid of
 * nickname, names, telephone and e-mail. Beneath the grid it shows the current driver's photo and
 * comments. The grid's context menu opens an e-mail to the current driver. A double click on the
 * photo loads one from a file through LoadPhotoInto, which posts the driver. The store is opened
 * at the end of the constructor, once each control is bound to it.
 */
#include "reference/ui/TfChauffeurs.h"

#include "platform/Error.h"
#include "platform/dataware/DBImage.h"
#include "platform/dataware/DBMemo.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "reference/TCDSChauffeurs.h"
#include "reference/ui/ReferencePhoto.h"
#include "session/ui/WindowRegistry.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

// Registers the window under "chauffeurs" with single set; the map passed to create is not used.
CADRELLE_WINDOW(chauffeurs, {.id = "chauffeurs",
                             .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                 return new TfChauffeurs(context);
                             },
                             .single = true})

TfChauffeurs::TfChauffeurs(const WorkContext &context, QWidget *parent) : EditWindow(context, parent)
{
    // The window is deleted when closed, so each opening builds it anew.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Chauffeurs"));
    CdsChauffeursDyn = store(new TCDSChauffeurs(this), "CdsChauffeursDyn", PendingEdit::Post);

    pnavigation = named(new QFrame, "pnavigation");
    // a new driver goes at the end of the list
    dbnvgrChauffeurs = editBar(CdsChauffeursDyn, "dbnvgrChauffeurs", platform::DataNavigator::allButtons());
    auto *bar = new QHBoxLayout(pnavigation);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(dbnvgrChauffeurs);
    bar->addStretch();

    DBGrid1 = named(new platform::DataGrid, "DBGrid1");
    DBGrid1->setColumns({{"SURNOM", "SURNOM", 110},
                         {"NOM", "NOM", 150},
                         {"PRENOM", "PRENOM", 130},
                         {"TELEPHONE", "TELEPHONE", 120},
                         {"COURRIEL", "COURRIEL", 200}});
    bind(DBGrid1, CdsChauffeursDyn);
    mGrille = new QMenu(this);
    // The menu's only action mails the current driver.
    Envoyerunmail1 = mGrille->addAction(QStringLiteral("Envoyer un mail"), this, [this] { EnvoyerUnMail(); });
    Envoyerunmail1->setObjectName(QStringLiteral("Envoyerunmail1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { mGrille->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    pInfoschauffeur = named(new QFrame, "pInfoschauffeur");
    // The info strip keeps a fixed height of 127 pixels, and the grid takes the remaining height.
    pInfoschauffeur->setFixedHeight(127);
    dbimgChauffeur = named(new platform::DBImage, "dbimgChauffeur");
    bind(dbimgChauffeur, CdsChauffeursDyn);
    dbimgChauffeur->setDataField(QStringLiteral("PHOTO"));
    dbimgChauffeur->setFixedWidth(105);
    dbimgChauffeur->setStretch(false);
    dbimgChauffeur->setReadOnly(true); // a photo is loaded by a double click, which saves the driver
    dbimgChauffeur->setToolTip(QStringLiteral("Double-cliquer pour charger une photo"));
    // The window filters the photo's events to catch the double click.
    dbimgChauffeur->installEventFilter(this);
    dbmmoCommentaires = named(new platform::DBMemo, "dbmmoCommentaires");
    bind(dbmmoCommentaires, CdsChauffeursDyn);
    dbmmoCommentaires->setDataField(QStringLiteral("COMMENTAIRE"));
    auto *info = new QHBoxLayout(pInfoschauffeur);
    info->setContentsMargins(0, 0, 0, 0);
    info->addWidget(dbimgChauffeur);
    info->addWidget(dbmmoCommentaires, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(pnavigation);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(pInfoschauffeur);

    openStores({CdsChauffeursDyn});
}

bool TfChauffeurs::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the double click from the image; other events go on to DataWindow's
    // filter.
    if (watched == dbimgChauffeur && event->type() == QEvent::MouseButtonDblClick) {
        ChargerPhoto();
        return true;
    }
    return DataWindow::eventFilter(watched, event);
}

void TfChauffeurs::ChargerPhoto()
{
    // The result is not used; LoadPhotoInto shows its own messages.
    LoadPhotoInto(*CdsChauffeursDyn, QStringLiteral("PHOTO"));
}

void TfChauffeurs::EnvoyerUnMail()
{
    // Nothing opens when the list is empty. An empty e-mail field still goes out as a bare mailto
    // link with an empty subject and body.
    if (CdsChauffeursDyn->isEmpty())
        return;
    platform::openWithDesktop(QStringLiteral("mailto:") + CdsChauffeursDyn->field("COURRIEL").asString() +
                              QStringLiteral("?subject=") + QStringLiteral("&body="));
}
