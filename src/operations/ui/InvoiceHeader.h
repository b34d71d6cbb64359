#pragma once

#include <QWidget>
#include <functional>

class QAction;
class QToolButton;
class QPushButton;
class TcdsFactures;
class TwmzDBDateTimePicker;
namespace platform
{
class DBComboBox;
class DBEdit;
class DataNavigator;
class WindowBinder;
} // namespace platform

// The header row of the invoice window: the invoice's number, type, date of creation and own number (whose
// hidden button's menu holds "Préfixage Facture"), "Valider la facture" and the navigator over the invoices.
class InvoiceHeader : public QWidget
{
    Q_OBJECT
public:
    InvoiceHeader(const platform::WindowBinder &binder, TcdsFactures *invoices);

    // What the header asks of the window: the invoice's own number prefixed, the invoice validated.
    std::function<void()> onPrefixer;
    std::function<void()> onValider;

private:
    void buildFields(const platform::WindowBinder &binder, TcdsFactures *invoices);
    void buildButtons();
    void layOut();

    // Controls: private; tests and other code find them by object name
    platform::DBEdit *dbeID;
    platform::DBComboBox *dbcbType;
    TwmzDBDateTimePicker *dbdtpDateCreation;
    platform::DBEdit *dbeNoFactPerso;
    QToolButton *bNoPerso; // hidden; its menu holds "Préfixage Facture"
    QAction *aPrefixageFacture;
    QPushButton *bValiderFacture;
    platform::DataNavigator *DBNavigator1;
};
