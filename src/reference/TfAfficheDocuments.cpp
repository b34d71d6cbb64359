/*
 * Shows a stored document in a container widget. AfficheChargerBlob reads the bytes and the file
 * name from DatasetAffiche's fields ChampBlob and ChampLibelle, hands them to a temporary file and
 * loads the container from its path. OuvrirDocument then runs the container's primary action.
 */
#include "reference/TfAfficheDocuments.h"

#include "platform/Error.h"
#include "platform/recordset/RecordSet.h"
#include "platform/desktop/LoadThroughTemporaryFile.h"
#include "reference/widgets/TDocumentContainer.h"

#include <QVBoxLayout>

TfAfficheDocuments::TfAfficheDocuments(QWidget *parent)
    : QWidget(parent), OleContainerDocs(new TDocumentContainer(this))
{
    setObjectName("TfAfficheDocuments");
    OleContainerDocs->setObjectName("OleContainerDocs");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(OleContainerDocs);
    resize(800, 600);
}

void TfAfficheDocuments::AfficheChargerBlob()
{
    try {
        // With no record set, nothing is loaded.
        if (!DatasetAffiche)
            return;
        const QByteArray bytes = DatasetAffiche->field(ChampBlob).asBytes();
        const QString name = DatasetAffiche->field(ChampLibelle).asString();
        platform::LoadThroughTemporaryFile(bytes, name, [this](const QString &path) {
            OleContainerDocs->CreateObjectFromFile(path);
        });
    } catch (const std::exception &e) {
        // Any error comes back as one platform::Error carrying the method name.
        throw platform::Error("TfAfficheDocuments.AfficheChargerBlob erreur: " + platform::errorText(e));
    }
}

void TfAfficheDocuments::OuvrirDocument()
{
    // An empty container does nothing.
    if (!OleContainerDocs->isEmpty())
        OleContainerDocs->DoVerbPrimary();
}
