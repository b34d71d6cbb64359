#pragma once

#include "db/ui/EditWindow.h"
#include "session/WorkContext.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QDateTimeEdit;

// "Gestion des retours des Europalettes": records pallets given back by a carrier without a transport, as a
// delivered order of nature "Europalettes_" dated on the day of the return.
class TfTransEuropaletteRetour : public EditWindow
{
    Q_OBJECT
public:
    static constexpr const char *WindowId = "europalettes-retour";

    explicit TfTransEuropaletteRetour(const WorkContext &context, QWidget *parent = nullptr);

    // Records the return and closes the window; a quantity that is not a whole number is told and nothing is
    // written. Returns the number of the recorded return, 0 when nothing was written.
    qint64 btnValideClick();

private:
    // Controls: private; tests and other code find them by object name
    QComboBox *cbTransporteurs;
    QLineEdit *eQuantite;
    QDateTimeEdit *dtpJour;
    QPlainTextEdit *mCommentaires; // not stored
    QPushButton *btnValide;
};
