#pragma once

#include <QString>
#include <QWidget>

class TDocumentContainer;
namespace platform {
class RecordSet;
}

// The document viewer: a maximised child window that shows the current document of a data set and hands it to
// its registered application. It frees itself when closed, and the copy it handed over goes with it.
class TfAfficheDocuments : public QWidget
{
    Q_OBJECT
public:
    explicit TfAfficheDocuments(QWidget *parent = nullptr);

    platform::RecordSet *DatasetAffiche = nullptr;
    QString ChampBlob;
    QString ChampLibelle;
    QString Titre;

    // Shows the current record's document; raises "TfAfficheDocuments.AfficheChargerBlob erreur: " + message.
    void AfficheChargerBlob();
    // Hands the document shown, if any, to its registered application.
    void OuvrirDocument();

private:
    // Controls: private; tests and other code find them by object name
    TDocumentContainer *OleContainerDocs;
};
