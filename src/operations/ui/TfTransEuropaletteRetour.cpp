/*
 * Registers a centred child window that records pallets given back by a carrier, and builds its
 * form: a carrier list loaded once from operations::TransporteursRetourEuropalettes, a quantity, a
 * date and time, a comments box and a save button. The button and Enter in the quantity field both
 * run btnValideClick. It writes the return through operations::EnregistrerRetour and closes the
 * window. Any exception is shown as a warning and leaves the window open for a correction.
 */
#include "operations/ui/TfTransEuropaletteRetour.h"

#include "operations/CompteEuropalettes.h"
#include "platform/Error.h"
#include "platform/dataware/DataAction.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "session/AppValues.h"
#include "session/ui/WindowRegistry.h"
#include "platform/dataware/DateEdit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CADRELLE_WINDOW(europalettes_retour, {.id = TfTransEuropaletteRetour::WindowId,
                                      .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                          // The window needs only the work context; the parameter
                                          // map is ignored.
                                          return new TfTransEuropaletteRetour(context);
                                      },
                                      .placement = platform::ChildPlacement::Centred})

TfTransEuropaletteRetour::TfTransEuropaletteRetour(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent)
{
    setObjectName(QStringLiteral("TfTransEuropaletteRetour"));
    setWindowTitle(QStringLiteral("Gestion des retours des Europalettes"));
    cbTransporteurs = named(new QComboBox, "cbTransporteurs");
    cbTransporteurs->setMinimumWidth(260);
    eQuantite = named(new QLineEdit, "eQuantite");
    eQuantite->setMaximumWidth(100);
    // Starts at the moment the window opens, to the minute shown by the display format.
    dtpJour = named(new platform::DateTimeEdit(QDateTime::currentDateTime()), "dtpJour");
    dtpJour->setCalendarPopup(true);
    dtpJour->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    mCommentaires = named(new QPlainTextEdit, "mCommentaires");
    mCommentaires->setPlaceholderText(QStringLiteral("Commentaires"));
    mCommentaires->setToolTip(QStringLiteral("Commentaires"));
    mCommentaires->setMinimumHeight(70);
    btnValide = named(new QPushButton(QStringLiteral("Enregistrer les europalettes en retour")), "btnValide");
    btnValide->setDefault(true);

    dtpJour->setMinimumWidth(160);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Transporteur :"), cbTransporteurs);
    form->addRow(QStringLiteral("Quantité"), eQuantite);
    form->addRow(QStringLiteral("Jour :"), dtpJour);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(mCommentaires, 1);
    layout->addWidget(btnValide, 0, Qt::AlignRight);
    connect(btnValide, &QPushButton::clicked, this, [this] { btnValideClick(); });
    // Enter in the quantity saves exactly as the button does.
    connect(eQuantite, &QLineEdit::returnPressed, this, [this] { btnValideClick(); });

    platform::runDataAction([this, &context] {
        cbTransporteurs->addItems(operations::TransporteursRetourEuropalettes(context.db()));
        // Keeps the popup between 1 and 10 rows: with 0 carriers it is 1, with 25 it is 10.
        cbTransporteurs->setMaxVisibleItems(qBound(1, cbTransporteurs->count(), 10));
    });
    resize(460, 260);
}

qint64 TfTransEuropaletteRetour::btnValideClick()
{
    // Stays 0 on every failing path, so callers read 0 as nothing written.
    qint64 sId = 0;
    try {
        // The quantity is checked before the carrier, so a bad quantity is reported even when no
        // carrier is chosen.
        const int quantite = operations::LireQuantite(eQuantite->text());
        if (cbTransporteurs->currentText().isEmpty())
            throw platform::Error(QStringLiteral("Choisissez un transporteur."));
        sId = operations::EnregistrerRetour(context().db(), cbTransporteurs->currentText(), quantite,
                                            dtpJour->dateTime(), context().app().aID_Sites);
    } catch (const std::exception &e) {
        platform::ShowWarning(platform::errorText(e));
        // Focus returns to the quantity, the field most often wrong.
        eQuantite->setFocus();
        return 0;
    }
    // Only reached after a successful save; on failure the connection is left as it was.
    context().db().setConnected(false);
    // The movements window reads its data again when it is activated after this one closes.
    close();
    return sId;
}
