#pragma once

#include "platform/dataware/WindowBinder.h"

#include <QGroupBox>
#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
namespace platform {
class DBComboBox;
class DBEdit;
class RecordSet;
} // namespace platform

// The "Prix" panel of the order window: the client's price and the carrier's agreed price with their currencies and
// details, why "Recalculer" found no price, the turnover, cash on delivery, the margin, the issuer, the invoice, and
// the buttons "Aide prix client", "Recalculer" and "Reset facture à zéro".
class OrderPricePanel : public QGroupBox
{
    Q_OBJECT
public:
    OrderPricePanel(const platform::WindowBinder &binder, platform::RecordSet *order);

    // Shows why no price was found under the prices (hidden when `raison` is empty).
    void showWithoutPrice(const QString &raison);

    // The buttons.
    std::function<void()> onAidePrix;
    std::function<void()> onRecalculer;
    std::function<void()> onResetFacture;

private:
    platform::DBComboBox *currency(const char *fieldName);
    platform::DBEdit *amount(const char *fieldName, bool readOnly = false);
    platform::DBEdit *detail(const char *fieldName, const QString &hint);
    int addPrices(QGridLayout *grid, int row);
    int addFigures(QGridLayout *grid, int row);
    int addButtons(QGridLayout *grid, int row);

    platform::WindowBinder binder_;
    platform::RecordSet *order_;

    // Controls: private; tests and other code find them by object name
    QLabel *lPrixClient; // "Prix Client HT :"
    QLabel *lDevis;      // "Devis Affrêté : "
    QLabel *lSansPrix;   // why "Recalculer" found no price
    QPushButton *bAidePort;
    QPushButton *bRecalculer;
    QPushButton *bResetFacture;
};
