#pragma once

#include "db/TStore.h"

// A carrier's mountain or high-mountain localities (TRANSPORTEUR_MONTAGNE, TRANSPORTEUR_HAUTE_MONTAGNE), which the
// model "Messagerie 04" prices from the grid rows of the zones "Montagne" and "Haute montagne". Rows are keyed by
// the carrier's company code, as the price engine looks them up; a locality counts when its postal code, city and
// country match the request's exactly.
class TcdsLocalitesMontagne : public TStore
{
    Q_OBJECT
public:
    enum Zone { Montagne, HauteMontagne };

    explicit TcdsLocalitesMontagne(Zone zone, QObject *owner = nullptr);

    Zone zone() const { return zone_; }
    static QString tableOf(Zone zone);

    // Loads the localities of the carrier with that company code, by postal code and city; an empty code loads
    // none.
    void SelectByTransporteur(const QString &idTransporteur);
    const QString &transporteur() const { return idTransporteur_; }

    // Adds the locality to the loaded carrier's list unless it is there already, and reloads; true when it was
    // added. Raises platform::Error when no carrier is loaded or a value is missing.
    bool AjouterLocalite(const QString &codePostal, const QString &ville, const QString &pays);

protected:
    void bindSelectParams(fb::Statement &statement) const override;

private:
    Zone zone_;
    QString idTransporteur_;
};
