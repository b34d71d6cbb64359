#pragma once

#include "db/ui/EditWindow.h"

class QAction;
class QFrame;
class QMenu;
class TCDSChauffeurs;
namespace platform {
class DataGrid;
class DataNavigator;
class DBImage;
class DBMemo;
} // namespace platform

// "Chauffeurs": the company's own drivers, with a photograph (double click on the picture to load one) and a
// comment; "Envoyer un mail" starts a message to the driver in the user's mail program.
class TfChauffeurs : public EditWindow
{
    Q_OBJECT
public:
    explicit TfChauffeurs(const WorkContext &context, QWidget *parent = nullptr);

    TCDSChauffeurs *CdsChauffeursDyn;

    // Asks for a picture file and gives it to the current driver, who is saved.
    void ChargerPhoto();
    void EnvoyerUnMail();

    QSize sizeHint() const override { return {760, 480}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Controls: private; tests and other code find them by object name
    QFrame *pnavigation;
    platform::DataNavigator *dbnvgrChauffeurs;
    platform::DataGrid *DBGrid1;
    QMenu *mGrille;
    QAction *Envoyerunmail1;
    QFrame *pInfoschauffeur;
    platform::DBImage *dbimgChauffeur;
    platform::DBMemo *dbmmoCommentaires;
};
