#pragma once

#include <QWidget>

class QLineEdit;
class QTimer;
class TCDSEntreprises;
namespace fb {
class Database;
}
namespace platform {
class DataGrid;
class RecordSet;
} // namespace platform

// The carrier search of the order and stage windows: a search box (500 ms after the last key, from the third
// character, by code or name) over the companies of category "Transporteurs", and their list.
class CarrierPicker : public QWidget
{
    Q_OBJECT
public:
    CarrierPicker(fb::Database *db, QWidget *parent = nullptr);

    TCDSEntreprises *CDSTransporteur;

    // Runs the search on the box's text now.
    void Rechercher();
    // Copies the listed carrier into T_ID, T_NOM and T_TELECOPIE of `target`; false without a carrier.
    bool CopierDans(platform::RecordSet &target) const;

signals:
    // A click, or a double click, on a carrier of the list.
    void carrierClicked();
    void carrierDoubleClicked();

private:
    // Controls: private; tests and other code find them by object name
    QLineEdit *eNomTransportRecherche;
    platform::DataGrid *dbgTransporteurs;
    QTimer *tTransporteur;
};
