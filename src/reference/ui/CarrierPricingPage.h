#pragma once

#include "reference/ui/CompanyPage.h"

class TcdsTransporteurs;
class TcdsTransporteursRegions;
namespace platform
{
class DataGrid;
class DataNavigator;
class DBComboBox;
class DBEdit;
class WindowBinder;
} // namespace platform

// "Taxes Transport": what a carrier (or a client) is charged beside the price grid: the stamp, the fuel
// surcharge, cash-on-delivery, carriage-forward, off-site pickup, insurance and Paris-region taxes, the yearly
// increase, the price model, whether it is a favourite, the opening balance of euro-pallets; and the departments
// of its Paris ring.
class CarrierPricingPage : public CompanyPage
{
    Q_OBJECT
public:
    // `models`: the price models a carrier may follow.
    CarrierPricingPage(const platform::WindowBinder &binder, platform::RecordSet *company, TcdsTransporteurs *carriers,
                       TcdsTransporteursRegions *regions, const QStringList &models);

    void load(qint64 companyId) override;
    // A carrier may also be the main one ("Principal").
    void applyCategory(const QString &category);

private:
    void makeTaxFields(const platform::WindowBinder &binder);
    void makeOtherControls(const platform::WindowBinder &binder, const QStringList &models);
    void layOut();

    TcdsTransporteurs *carriers_;
    TcdsTransporteursRegions *regions_;
    QStringList favoris_;

    // Controls: private; tests and other code find them by object name
    platform::DBEdit *dbeTimbre;
    platform::DBEdit *dbeMajoCarburant;
    platform::DBEdit *dbeCRemboursementFixe;
    platform::DBEdit *dbeCRemboursementVariable;
    platform::DBEdit *dbeCRemboursementFraction;
    platform::DBEdit *dbePortDu;
    platform::DBEdit *dbeDomicile;
    platform::DBEdit *dbeAssurance;
    platform::DBEdit *dbeAssuranceFraction;
    platform::DBEdit *dbeRegionParisienne;
    platform::DBEdit *dbeAugmentation;
    platform::DBComboBox *DBcbModeleTarifs;
    platform::DBComboBox *dbCBFavori;
    platform::DBEdit *dbeSoldeEuropal;
    platform::DataNavigator *DBnTaxes;
    platform::DataGrid *dbgRegions;
    platform::DataNavigator *DBnRegions;
};
