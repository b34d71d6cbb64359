/*
 * The frame follows the current record of the data set the host sets: SetDatasetBlob ties the
 * set's currentChanged to the one-shot timer, and when the timer fires ChargeBlob clears the
 * container and reloads it from the blob and name fields. "Charger" puts the record in edit mode
 * and writes a chosen file's name and bytes into it. "Ouvrir" passes the same set, field names and
 * title to a new viewer. "Detacher" writes the container's document to a file. Each click handler
 * turns a failure into an error box that names the handler.
 */
#include "reference/TfrOLEBD.h"

#include "platform/Error.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/LoadThroughTemporaryFile.h"
#include "platform/desktop/Messages.h"
#include "platform/desktop/ui/ChildWindows.h"
#include "platform/recordset/RecordSet.h"
#include "reference/TfAfficheDocuments.h"
#include "reference/widgets/TDocumentContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Runs a button's work; a failure shows the standard error box with the action's name.
void runAction(const QString &where, const std::function<void()> &work)
{
    // Only failures derived from std::exception are caught; the box text is `where`, then "
    // erreur: ", then the error's text.
    try {
        work();
    } catch (const std::exception &e) {
        platform::ShowError(where + " erreur: " + platform::errorText(e));
    }
}
} // namespace

QString FittingFileName(const QString &fileName, int size)
{
    // A size of zero or less is taken as no limit, and a name that already fits is returned
    // unchanged.
    if (size <= 0 || fileName.size() <= size)
        return fileName;
    // completeSuffix keeps every part after the first dot, so "a.tar.gz" keeps "tar.gz".
    const QString suffix = QFileInfo(fileName).completeSuffix();
    // The extension is kept only if at least one character of the name, the dot and the suffix all
    // fit. With "pdf" and size 4, 3 + 2 > 4, so the name is cut at 4 characters.
    if (suffix.isEmpty() || suffix.size() + 2 > size)
        return fileName.left(size);
    // Example: "rapport.pdf" (11 characters) in a field of 8 gives left(8 - 3 - 1) = "rapp", then
    // ".pdf", so "rapp.pdf", exactly 8 characters.
    return fileName.left(size - suffix.size() - 1) + '.' + suffix;
}

TfrOLEBD::TfrOLEBD(QWidget *parent)
    : QFrame(parent), vLoadDoc(new QPushButton(QStringLiteral("Charger"))),
      bOpenDocLivraison(new QPushButton(QStringLiteral("Ouvrir"))), Button1(new QPushButton(QStringLiteral("Detacher"))),
      OleContainerDocs(new TDocumentContainer), TimerLoadBlob(new QTimer(this))
{
    setObjectName("frOLEBD");
    vLoadDoc->setObjectName("vLoadDoc");
    bOpenDocLivraison->setObjectName("bOpenDocLivraison");
    Button1->setObjectName("Button1");
    OleContainerDocs->setObjectName("OleContainerDocs");
    TimerLoadBlob->setObjectName("TimerLoadBlob");
    // start() on a running timer starts it again, so several record moves in quick succession lead
    // to one load once the interval has passed.
    TimerLoadBlob->setSingleShot(true);
    TimerLoadBlob->setInterval(1);

    auto *top = new QWidget;
    top->setObjectName("pTop");
    auto *buttons = new QHBoxLayout(top);
    buttons->setContentsMargins(4, 4, 4, 4);
    for (QPushButton *b : {vLoadDoc, bOpenDocLivraison, Button1})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    // The stretch factor of 1 gives the document container all the height the button bar does not
    // use.
    layout->addWidget(OleContainerDocs, 1);
    setFrameShape(QFrame::StyledPanel);

    connect(vLoadDoc, &QPushButton::clicked, this, [this] { vLoadDocClick(); });
    connect(bOpenDocLivraison, &QPushButton::clicked, this, [this] { bOpenDocLivraisonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(TimerLoadBlob, &QTimer::timeout, this, [this] { TimerLoadBlobTimer(); });
}

void TfrOLEBD::SetDatasetBlob(platform::RecordSet *set)
{
    // The old set must stop restarting the timer before a new set, or no set, takes its place.
    disconnect(follow_);
    // fDatasetBlob is a QPointer, so it becomes null if the set is destroyed. Each handler's null
    // check then makes it return early.
    fDatasetBlob = set;
    if (set)
        follow_ = connect(set, &platform::RecordSet::currentChanged, TimerLoadBlob, qOverload<>(&QTimer::start));
}

void TfrOLEBD::ChargeBlob()
{
    try {
        // The container is emptied first, so an inactive or empty set leaves it blank and the
        // previous record's document is not shown.
        OleContainerDocs->DestroyObject();
        if (!fDatasetBlob || !fDatasetBlob->isActive() || fDatasetBlob->isEmpty())
            return;
        const QByteArray bytes = fDatasetBlob->field(ChampBlob).asBytes();
        const QString name = fDatasetBlob->field(ChampLibelle).asString();
        // The container is given a file path rather than the bytes; the record's name field is
        // passed along with the bytes.
        platform::LoadThroughTemporaryFile(bytes, name,
                                 [this](const QString &path) { OleContainerDocs->CreateObjectFromFile(path); });
    } catch (const std::exception &e) {
        // The message gets this prefix here, and runAction in TimerLoadBlobTimer adds its own
        // prefix before showing the box.
        throw platform::Error("TfrOLEBD.ChargeBlob erreur: " + platform::errorText(e));
    }
}

void TfrOLEBD::TimerLoadBlobTimer()
{
    TimerLoadBlob->stop();
    runAction(QStringLiteral("TfrOLEBD.TimerLoadBlobTimer"), [this] { ChargeBlob(); });
}

void TfrOLEBD::vLoadDocClick()
{
    try {
        if (!fDatasetBlob)
            return;
        // The record must be in edit mode before its fields are written. If edit() refuses, no
        // file dialog appears.
        if (!fDatasetBlob->isEditing() && !fDatasetBlob->edit())
            return;
        const QString path = platform::chooseFileToOpen(QStringLiteral("Charger un document"),
                                                        QStringLiteral("Tous les fichiers (*)"), QDir::currentPath());
        // An empty path means the user cancelled the dialog.
        if (!path.isEmpty())
            loadFile(path);
    } catch (const std::exception &e) {
        platform::ShowError("TfrOLEBD.vLoadDocClick erreur: " + platform::errorText(e));
    }
}

// The record takes the file's name and its bytes as they are; the user posts it.
void TfrOLEBD::loadFile(const QString &path)
{
    QFile file(path);
    // The exception is caught in vLoadDocClick and shown in an error box; the record keeps its old
    // values.
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Impossible de lire le fichier %1 : %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    platform::Field &label = fDatasetBlob->field(ChampLibelle);
    // The name is cut to the size of the label field, so the field can hold it (see
    // FittingFileName).
    const QString name = FittingFileName(QFileInfo(path).fileName(), label.size());
    label.setAsString(name);
    fDatasetBlob->field(ChampBlob).setAsBytes(bytes);
    // The container shows the new bytes at once, without waiting for the record to be posted.
    OleContainerDocs->LoadBytes(bytes, name);
}

void TfrOLEBD::bOpenDocLivraisonClick()
{
    // This is the same emptiness test ChargeBlob uses; here it warns the user instead of returning
    // silently.
    if (!fDatasetBlob || !fDatasetBlob->isActive() || fDatasetBlob->isEmpty()) {
        platform::ShowMessage(QStringLiteral("Opération impossible : Il n'y a rien à ouvrir"));
        return;
    }
    try {
        // DATE_ENR is optional. Without it the title ends in " - " with nothing after it.
        const platform::Field *date = fDatasetBlob->findField("DATE_ENR");
        auto *viewer = new TfAfficheDocuments;
        viewer->setWindowTitle(Titre + " - " + fDatasetBlob->field(ChampLibelle).asString() + " - " +
                               (date ? date->displayText() : QString()));
        viewer->DatasetAffiche = fDatasetBlob;
        viewer->ChampBlob = ChampBlob;
        viewer->ChampLibelle = ChampLibelle;
        viewer->Titre = Titre;
        platform::showChild(viewer);
        // If showChild put the viewer in an MDI sub-window, that frame is maximised; otherwise the
        // viewer itself is.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(viewer->parentWidget()))
            sub->showMaximized();
        else
            viewer->showMaximized();
        // The viewer loads the document before handing it over, because OuvrirDocument acts on the
        // document already shown.
        viewer->AfficheChargerBlob();
        viewer->OuvrirDocument();
    } catch (const std::exception &e) {
        platform::ShowError("TfrOLEBD.bOpenDocLivraisonClick erreur: " + platform::errorText(e));
    }
}

void TfrOLEBD::Button1Click()
{
    try {
        // The test is on the container, not the record, so a file just attached and not yet posted
        // can still be saved.
        if (OleContainerDocs->isEmpty()) {
            platform::ShowMessage(QStringLiteral("Opération impossible : Il n'y a rien à enregistrer"));
            return;
        }
        const QString proposed = fDatasetBlob ? fDatasetBlob->field(ChampLibelle).asString() : QString();
        // The record's label is proposed first. The container's own file name is used when there
        // is no set or the label is empty.
        const QString name = proposed.isEmpty() ? OleContainerDocs->fileName() : proposed;
        const QString path = platform::chooseFileToSave(QStringLiteral("Enregistrer le document"), QString(),
                                                        QDir(QDir::currentPath()).filePath(name));
        if (!path.isEmpty())
            OleContainerDocs->SaveToFile(path);
    } catch (const std::exception &e) {
        platform::ShowError("TfrOLEBD.Button1Click erreur: " + platform::errorText(e));
    }
}
