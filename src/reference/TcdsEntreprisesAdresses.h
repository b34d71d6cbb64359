#pragma once

#include "db/TStore.h"

class TCDSEntreprises;

// Statement kinds of the address store; parameters sFiltre (search text or identifier) and sType (category).
enum class TTypeSqlAdresses {
    fSelectAdressesByNoms,
    fSelectAdressesByComptes,
    fSelectAdressesbyIDEntreprise,
    fSelectAdressesbyIDCOURANT,
};

// The pickup and delivery addresses of the companies (ENTREPRISES_ADRESSES). The column DEPARTEMENT is the
// field CODE_POSTAL and COMMENTAIRE the field COMMENT; CATEGORIES is the store's own: the category of the
// company that an address with an unknown company code creates when it is saved.
class TcdsEntreprisesAdresses : public TStore
{
    Q_OBJECT
public:
    explicit TcdsEntreprisesAdresses(QObject *owner = nullptr);

    // A company lookup store the windows hand over; the store itself does not use it.
    TCDSEntreprises *CDSEntreprises = nullptr;

    static QString getSqlAdresse(TTypeSqlAdresses UnTypeSQL);
    // Replaces the content by what statement rRequete finds with sFiltre = filtre and sType = sType. A failing
    // statement shows the database message and leaves the store empty.
    void FiltreAdresses(const QString &filtre, TTypeSqlAdresses rRequete, const QString &sType);
    // Addresses of the companies of category sType whose code contains IDClient and whose address name, city
    // or country contains sSearch, any letter case.
    void AdressesByIDandNomsearch(const QString &IDClient, const QString &sSearch, const QString &sType);

protected:
    void bindUpdateParams(fb::Statement &statement) override;

private:
    template <typename Bind> void search(const QString &sql, Bind bind);
    void saveAddress();
    void linkCompany();
    qint64 createCompany(const QString &code);
};
