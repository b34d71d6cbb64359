#pragma once

#include "db/TStore.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class TCDSEntreprises2012;
class TcdsEntreprisesFacturation;
class TcdsFactureDetails;
class TcdsFactures;
namespace fb
{
class Database;
}
namespace platform
{
class RecordSet;
}

// The client invoices: the seller's header, the numbering, the client, the lines taken from the delivered
// transports, the invoiced marks on the orders and the totals. The invoice window and `cadrelle-cli invoice`
// both work through this class.
//
// Whatever writes several rows (invoicing a transport, an import, emptying the lines, the totals) is one
// transaction: the invoice's row with its number, its lines, the marks of its orders and its totals are
// committed together or not at all, and the invoice in memory is put back as it was when it fails. The orders
// an invoice takes are locked until it is committed: an invoice made at the same time of the same orders waits,
// then runs again from the start and no longer finds them unbilled.
namespace operations
{

// VAT rate of an invoice that has none yet.
inline const QString TvaParDefaut = QStringLiteral("20");

struct TotauxFacture {
    platform::Currency ht;   // sum of the lines
    platform::Currency majc; // fuel surcharge
    platform::Currency tva;  // VAT on total plus surcharge
    platform::Currency ttc;
};

// `percent` % of `amount`, rounded to the cent, halves away from zero.
platform::Currency PourcentAuCentime(const platform::Currency &amount, const platform::Currency &percent);
// The totals of an invoice: the surcharge and then the VAT on total plus surcharge, each rounded to the cent.
TotauxFacture CalculerTotaux(const platform::Currency &ht, const platform::Currency &tauxMajc,
                             const platform::Currency &tauxTva);
// A rate typed as "20", "20,6", "5.5" or "20 %"; empty text is 0; nothing for text that is no number.
std::optional<platform::Currency> LireTaux(const QString &text);
// The number printed for the client: the own number when there is one, else the invoice's identifier.
QString NumeroFactureClient(const QString &fId, qint64 id);

// The current record of a store, field by field.
QVariantMap EnregistrementCourant(const platform::RecordSet &set);

// The clients whose name or code contains the text (at least three characters; fewer empties the list), the
// first 15 by name, into the company store.
void ChercherClients(fb::Database &db, TCDSEntreprises2012 &store, const QString &text);
// The billing data of a company (`company` as the company store gives it, ID_E its identifier) into the store;
// when it has none, a row is made from the company's own address and written.
void ChargerFacturationClient(TcdsEntreprisesFacturation &store, const QVariantMap &company);
// The client of that company code, as the company store names its fields (ID_E, NOM, ...); empty when unknown.
QVariantMap ClientParCode(fb::Database &db, const QString &code);
// The billing data of a company (the columns of ENTREPRISES_FACTURATION); empty when it has none.
QVariantMap FacturationDe(fb::Database &db, qint64 idEntreprise);

enum class ModeImport {
    Standard, // four lines per transport, by creation date, delivered transports
    Listing,  // one line per transport, by pickup date, picked up or delivered transports
};

class Facturation
{
public:
    // `siteAdresse`: the address identifier of the user's site (the seller); `monnaie`: the company currency.
    Facturation(fb::Database &db, TcdsFactures &factures, TcdsFactureDetails &lignes, int siteAdresse, QString monnaie);
    ~Facturation();
    Facturation(const Facturation &) = delete;
    Facturation &operator=(const Facturation &) = delete;

    // The seller site's invoice-number prefix; empty until the seller header has been read.
    QString PrefixeFacture;
    // Whether the last seller header could be read whole.
    bool EnTetesRemplis = false;

    fb::Database &database() const { return db_; }
    // The current invoice's identifier; 0 without one.
    qint64 IdFacture() const;

    // A new invoice of today with the seller's header, written (numbered with the prefix).
    void NouvelleFacture();
    // The seller's identity and mentions into the current invoice, which must be in edit; false when they could
    // not all be read (the message goes to the log).
    bool RemplirEnTetes();
    // "Ajouter nos en-têtes": the header filled and the invoice posted; false when anything failed.
    bool AjouterNosEnTetes();
    // Posts the invoice when it is being edited; the numbering follows every post.
    bool Valider();
    // The prefixed number: F_ID := prefix + ID when the box is empty, or whatever it holds when `force`. A new
    // invoice gets it as it is written.
    void Prefixer(bool force);

    // The client and its billing address into the current invoice (put in edit, left in edit); the payment terms
    // of its billing data too, when it has some.
    void AppliquerClient(const QVariantMap &entreprise, const QVariantMap &facturation);
    // The payment terms and the due date of the current invoice (put in edit, left in edit); empty text or an
    // invalid date leaves the invoice's own.
    void AppliquerConditions(const QString &echeance, const QDate &terme);

    // Invoices one transport as a new group of four lines of the current invoice (a new one when there is
    // none) for its paying client, marks it and recalculates. False when the transport does not exist.
    bool FactureUneLivraison(qint64 sId);
    // The client's transports of the period (both days included) as lines of the current invoice, each
    // marked invoiced; `nonFacturees` leaves out those already invoiced. Returns how many were taken (none:
    // nothing is written). `avantValidation` runs once the whole invoice is written, before it is committed
    // (the command line writes its PDF there): what it throws rolls the invoice back.
    int Importer(ModeImport mode, const QDate &du, const QDate &au, bool nonFacturees,
                 const std::function<void()> &avantValidation = {});
    // Every line goes, and the orders that this invoice marked are offered again.
    void SupprimerDetail();
    // Recomputes the totals from the stored lines (a line being typed is written first) and writes them.
    TotauxFacture Recalculer();
    // Reloads the lines of the current invoice.
    void ChargerLignes();

    // How many times an invoice whose orders another one has just taken runs again before it gives up.
    static constexpr int TentativesSurConflit = 5;

private:
    // Runs work as one transaction, again from the start when another transaction took an order meanwhile;
    // within a larger one, as a part of it.
    void enUneTransaction(const std::function<void()> &work);
    void remettre(const TStore::Snapshot &facture, const TStore::Snapshot &ligne);
    void posterLigneEnCours();
    void numeroter();
    void ajouterLignesStandard(int groupe, const QVariantMap &livraison);
    void ajouterLigneListing(int groupe, const QVariantMap &livraison);
    void marquer(const QList<qint64> &sIds);
    int dernierGroupe() const;
    bool posterFacture();

    fb::Database &db_;
    TcdsFactures &factures_;
    TcdsFactureDetails &lignes_;
    int siteAdresse_;
    QString monnaie_;
};

} // namespace operations
