#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <functional>

class QPushButton;
class QTimer;
class TDocumentContainer;
namespace platform {
class RecordSet;
}

// The document frame: shows the file held in a blob field of the current record of any data set, attaches a
// file to it ("Charger"), opens it in its registered application ("Ouvrir", through the viewer) and saves it
// back to disk ("Detacher"). The host sets the data set and the two field names; the frame follows the current
// record through its one-shot timer, so that a move is never held up by loading a document.
class TfrOLEBD : public QFrame
{
    Q_OBJECT
public:
    explicit TfrOLEBD(QWidget *parent = nullptr);

    platform::RecordSet *DatasetBlob() const { return fDatasetBlob; }
    void SetDatasetBlob(platform::RecordSet *set);
    QString ChampBlob;    // blob field with the file's bytes ("DOCUMENT")
    QString ChampLibelle; // field with the file's name ("DESIGNATION")
    QString Titre;        // title of the viewer

    // Shows the current record's document; raises "TfrOLEBD.ChargeBlob erreur: " + message.
    void ChargeBlob();
    void vLoadDocClick();
    void bOpenDocLivraisonClick();
    void Button1Click();
    void TimerLoadBlobTimer();


private:
    void loadFile(const QString &path);

    QPointer<platform::RecordSet> fDatasetBlob;
    QMetaObject::Connection follow_;

private:
    // Controls: private; tests and other code find them by object name
    QPushButton *vLoadDoc;
    QPushButton *bOpenDocLivraison;
    QPushButton *Button1;
    TDocumentContainer *OleContainerDocs;
    QTimer *TimerLoadBlob;
};

// The file name that fits a field of `size` characters, keeping its extension.
QString FittingFileName(const QString &fileName, int size);
