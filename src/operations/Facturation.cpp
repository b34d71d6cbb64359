/*
 * Builds and keeps an invoice in two record stores, one for the invoice and one for its lines,
 * filling them from the company tables and from the orders in LIVRAISONS0. Free functions compute
 * amounts to the cent and find clients. Facturation hooks into the stores so new records get their
 * defaults and written invoices get their prefixed number. Its operations add lines from orders,
 * mark those orders with the invoice's identifier and recompute the totals. Each change runs in
 * enUneTransaction, one database unit retried after a concurrent update, with both stores restored
 * when an attempt fails. Totals are summed from the lines in the database, so lines are written
 * and reloaded before Recalculer.
 */
#include "operations/Facturation.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "db/DbUnit.h"
#include "db/SearchText.h"
#include "db/TStore.h"
#include "operations/TcdsFactureDetails.h"
#include "operations/TcdsFactures.h"
#include "platform/Error.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/RowBatch.h"
#include "platform/fb/Statement.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TcdsEntreprisesFacturation.h"
#include "session/TConfig.h"

#include <QDateTime>
#include <QSet>

using platform::Currency;
using platform::Error;

namespace operations
{

namespace
{

// Rows of a select, column by column; NUMERIC columns come as exact currency.
QList<QVariantMap> rows(fb::Database &db, const QString &sql, const QVariantMap &params = {})
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        query->setParam(it.key(), it.value());
    query->execute();
    // a text read with its row (InlineTextColumns) comes under its own name from whichever column holds it
    QSet<QString> inline_;
    // A first pass over the columns collects the names that also come with the long-text suffix,
    // so the plain column of that name is then read as text.
    for (int i = 0; i < query->columnCount(); ++i)
        if (const QString name = query->column(i).name; name.endsWith(QLatin1String(LongTextSuffix)))
            inline_.insert(name.chopped(qsizetype(std::size(LongTextSuffix) - 1)));
    QList<QVariantMap> list;
    while (query->fetch()) {
        QVariantMap row;
        for (int i = 0; i < query->columnCount(); ++i) {
            const fb::Column &column = query->column(i);
            // A non-null suffixed column is stored under the base name of its field.
            if (column.name.endsWith(QLatin1String(LongTextSuffix))) {
                if (!query->isNull(i))
                    row.insert(column.name.chopped(qsizetype(std::size(LongTextSuffix) - 1)), query->value(i));
            } else if (inline_.contains(column.name)) {
                row.insert(column.name, query->isNull(i) ? QVariant() : QVariant(query->asString(i)));
            } else if (column.type == fb::ColumnType::Numeric && !query->isNull(i)) {
                const fb::Decimal d = query->asDecimal(i);
                row.insert(column.name, QVariant::fromValue(Currency::fromScaled(d.value, d.scale)));
            } else {
                row.insert(column.name, query->value(i));
            }
        }
        list << row;
    }
    op.commit();
    return list;
}

QVariantMap firstRow(fb::Database &db, const QString &sql, const QVariantMap &params)
{
    const QList<QVariantMap> list = rows(db, sql, params);
    // Returns an empty map when no row matches, so value() on it gives null QVariants.
    return list.isEmpty() ? QVariantMap() : list.first();
}

Currency moneyOf(const QVariant &value)
{
    // A null amount becomes the default Currency, a Currency value is taken as it is, and any
    // other value goes through a double.
    if (value.isNull())
        return {};
    if (value.canConvert<Currency>() && value.userType() == qMetaTypeId<Currency>())
        return value.value<Currency>();
    return Currency::fromDouble(value.toDouble());
}

QString text(const QVariantMap &row, const char *name)
{
    return row.value(QLatin1String(name)).toString();
}

QString dateText(const QVariant &value)
{
    const QDate date = value.toDate();
    // An invalid or null date gives empty text.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Text cut to the width of its field: a longer text would be refused by the column.
void setText(platform::Field &field, const QString &value)
{
    // A size of 0 leaves the text whole; with size 5, 'Lyonnais' is written as 'Lyonn'.
    field.setAsString(field.size() > 0 ? value.left(field.size()) : value);
}

void setText(platform::RecordSet &set, const char *name, const QString &value)
{
    setText(set.field(QLatin1String(name)), value);
}

// The lines a delivery makes on a standard invoice.
constexpr int LignesStandard = 4;

// The company's texts come with its row (a blob is a request of its own), a long one only as a blob.
const QString kCompanyColumns =
    QStringLiteral("E.ID as ID_E, E.ID_LOCAL, E.COMPTE_EXTERNE, E.SIRET, E.NOM, E.RUE_1, E.RUE_2, E.CODE_POSTAL, "
                   "E.VILLE, E.PAYS, E.TELEPHONE, E.TELECOPIE, E.E_MAIL, ") +
    InlineTextColumns(QStringLiteral("E.COMMENT"), QStringLiteral("COMMENT")) +
    QStringLiteral(", E.LOGO, E.SITE_WEB, E.FAVORI, E.APE, ") +
    InlineTextColumns(QStringLiteral("E.PIED_FACTURE"), QStringLiteral("PIED_FACTURE")) +
    QStringLiteral(", C.CATEGORIES, C.ID_COURANT from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                   "C.ID_ENTREPRISES = E.ID ");

} // namespace

// ---- amounts --------------------------------------------------------------------------------------------

Currency PourcentAuCentime(const Currency &amount, const Currency &percent)
{
    // amount.raw × percent.raw counts 10^-8 of a unit × percent, that is 10^-10 of the result: a cent is 10^8
    const __int128 product = static_cast<__int128>(amount.raw()) * percent.raw();
    // Half a cent rounds away from zero. Example: 123.45 at 20 gives raw 1 234 500 × 200 000 = 246
    // 900 000 000, which is 2 469 cents with no rest, so 24.69. At 5.5, 10.01 gives 55 cents with
    // a rest of 5 500 000, under half, so 0.55. The 128-bit product holds values too large for 64
    // bits.
    const __int128 unit = 100000000;
    __int128 cents = product / unit;
    const __int128 rest = product % unit;
    if (rest * 2 >= unit)
        ++cents;
    else if (rest * 2 <= -unit)
        --cents;
    // Cents are turned back into raw units, 100 per cent, so 2 469 becomes 246 900.
    return Currency::fromRaw(static_cast<qint64>(cents * 100));
}

TotauxFacture CalculerTotaux(const Currency &ht, const Currency &tauxMajc, const Currency &tauxTva)
{
    TotauxFacture t;
    t.ht = ht;
    // The surcharge is a percentage of the untaxed amount, and VAT applies to the amount with
    // surcharge: 100 at 2 and 20 give 2.00, then 20.40, and 122.40 in all.
    t.majc = tauxMajc.isZero() ? Currency() : PourcentAuCentime(ht, tauxMajc);
    t.tva = PourcentAuCentime(ht + t.majc, tauxTva);
    t.ttc = t.ht + t.majc + t.tva;
    return t;
}

std::optional<Currency> LireTaux(const QString &typed)
{
    // '20 %', '20%' and ' 20 ' all read as 20; blank text or a lone '%' is a rate of zero, and
    // text tryParse refuses gives no value.
    QString t = typed.trimmed();
    t.remove(QLatin1Char('%'));
    t = t.trimmed();
    if (t.isEmpty())
        return Currency();
    return Currency::tryParse(t);
}

QString NumeroFactureClient(const QString &fId, qint64 id)
{
    // A blank own number falls back to the identifier, and an identifier that is not positive
    // gives empty text.
    if (!fId.trimmed().isEmpty())
        return fId;
    return id > 0 ? QString::number(id) : QString();
}

QVariantMap EnregistrementCourant(const platform::RecordSet &set)
{
    QVariantMap map;
    // The map is empty when the set is closed or has no current record; a record being inserted
    // into an empty set still counts.
    if (!set.isActive() || (set.isEmpty() && !set.isEditing()))
        return map;
    for (const auto &field : set.fields())
        map.insert(field->name(), field->value());
    return map;
}

// ---- clients --------------------------------------------------------------------------------------------

void ChercherClients(fb::Database &db, TCDSEntreprises2012 &store, const QString &typed)
{
    const QString text = typed.trimmed();
    // With fewer than three characters no search runs, and the store is left open and empty.
    if (text.size() < 3) {
        if (store.isActive())
            store.emptyDataSet();
        else
            store.open();
        return;
    }
    DbOperation op(db, false, fb::ReadCommittedRead);
    // Returns at most 15 clients matched on name or code, with names in descending order.
    auto query = op.prepare(QStringLiteral("select first 15 ") + kCompanyColumns +
                            "where C.CATEGORIES = 'Clients' and (E.NOM containing " + SearchedText("sTexte") +
                            " or C.ID_COURANT containing " + SearchedText("sTexte") + ") order by E.NOM desc");
    query->setString(QStringLiteral("sTexte"), text);
    store.SelectData(*query);
    op.commit();
}

void ChargerFacturationClient(TcdsEntreprisesFacturation &store, const QVariantMap &company)
{
    const qint64 id = company.value(QStringLiteral("ID_E")).toLongLong();
    // Without a company identifier the store is emptied and no row is created.
    if (id <= 0) {
        if (store.isActive())
            store.emptyDataSet();
        return;
    }
    store.SelectByEntreprise(id);
    // A billing row the client already has is kept as it is; one is made only when none exists.
    if (!store.isEmpty())
        return;
    store.append();
    store.field(QStringLiteral("ID_ENTREPRISE")).setAsInt64(id);
    setText(store, "F_NOM", text(company, "NOM"));
    setText(store, "F_RUE_1", text(company, "RUE_1"));
    setText(store, "F_RUE_2", text(company, "RUE_2"));
    setText(store, "F_CODE_POSTAL", text(company, "CODE_POSTAL"));
    setText(store, "F_VILLE", text(company, "VILLE"));
    setText(store, "F_PAYS", text(company, "PAYS"));
    // A refused post is cancelled, so the store is not left holding a half-made record in insert
    // state.
    if (!store.post())
        store.cancel();
}

QVariantMap ClientParCode(fb::Database &db, const QString &code)
{
    return firstRow(db,
                    QStringLiteral("select first 1 ") + kCompanyColumns +
                        QStringLiteral("where C.CATEGORIES = 'Clients' and C.ID_COURANT = :sCode"),
                    {{QStringLiteral("sCode"), code}});
}

QVariantMap FacturationDe(fb::Database &db, qint64 idEntreprise)
{
    return firstRow(db, QStringLiteral("select * from ENTREPRISES_FACTURATION where ID_ENTREPRISE = :sID"),
                    {{QStringLiteral("sID"), idEntreprise}});
}

// ---- the invoice ----------------------------------------------------------------------------------------

Facturation::Facturation(fb::Database &db, TcdsFactures &factures, TcdsFactureDetails &lignes, int siteAdresse,
                         QString monnaie)
    : db_(db), factures_(factures), lignes_(lignes), siteAdresse_(siteAdresse), monnaie_(std::move(monnaie))
{
    // the prefixed number is written with the invoice while the user has typed none
    factures_.beforeWrite = [this](TcdsFactures &) { numeroter(); };
    // a new invoice: today, and the seller's header
    factures_.onNewRecord = [this](platform::RecordSet &) {
        // Every new invoice starts dated today, as type 'Facture', with the default VAT rate; the
        // seller's header is filled only when UpdateBase is set.
        factures_.field(QStringLiteral("F_DATECREATION")).setAsDate(QDate::currentDate());
        factures_.field(QStringLiteral("F_TYPE")).setAsString(QStringLiteral("Facture"));
        factures_.field(QStringLiteral("F_TVA")).setAsString(TvaParDefaut);
        if (factures_.UpdateBase)
            RemplirEnTetes();
    };
    // a line added by hand belongs to the invoice shown
    lignes_.onNewRecord = [this](platform::RecordSet &) {
        // A line added before the invoice has a key gets no ID_FACTURE here.
        if (const qint64 id = IdFacture())
            lignes_.field(QStringLiteral("ID_FACTURE")).setAsInt64(id);
    };
}

Facturation::~Facturation()
{
    // The hooks capture this, so they are cleared in the destructor; otherwise the stores would
    // call into a destroyed Facturation.
    factures_.beforeWrite = nullptr;
    factures_.onNewRecord = nullptr;
    lignes_.onNewRecord = nullptr;
}

qint64 Facturation::IdFacture() const
{
    // Returns 0 also for a new invoice whose ID is not filled yet, which is how callers recognise
    // an invoice without a key.
    if (!factures_.isActive() || (factures_.isEmpty() && !factures_.isEditing()))
        return 0;
    const qint64 id = factures_.field(QStringLiteral("ID")).asInt64();
    return id > 0 ? id : 0;
}

void Facturation::NouvelleFacture()
{
    if (!factures_.isActive())
        factures_.open();
    // The invoice being edited is written first; if that write is refused, nothing is appended and
    // the invoice is not lost.
    if (factures_.isEditing() && !factures_.post())
        throw Error(QStringLiteral("La facture en cours n'a pas pu être enregistrée."));
    factures_.append();
}

bool Facturation::RemplirEnTetes()
{
    EnTetesRemplis = false;
    try {
        // The seller is the company of the user's site address: its code is read first, then its
        // row by that code, and a missing code or row raises the error below, which is caught and
        // logged.
        const QString code =
            firstRow(db_,
                     QStringLiteral("select C.ID_COURANT from ENTREPRISES_CATEGORIES C join ENTREPRISES_ADRESSES A "
                                    "on A.ID_ENTREPRISES = C.ID_ENTREPRISES where A.ID = :sID"),
                     {{QStringLiteral("sID"), siteAdresse_}})
                .value(QStringLiteral("ID_COURANT"))
                .toString();
        const QVariantMap site = firstRow(
            db_,
            QStringLiteral("select E.ID as ID_E, E.ID_LOCAL, E.COMPTE_EXTERNE, E.SIRET, E.APE, E.NOM, E.RUE_1, "
                           "E.RUE_2, E.CODE_POSTAL, E.VILLE, E.PAYS, E.TELEPHONE, E.TELECOPIE, E.E_MAIL, ") +
                InlineTextColumns(QStringLiteral("E.COMMENT"), QStringLiteral("COMMENT")) + QStringLiteral(", ") +
                InlineTextColumns(QStringLiteral("E.PIED_FACTURE"), QStringLiteral("PIED_FACTURE")) +
                QStringLiteral(", C.ID_COURANT from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                               "C.ID_ENTREPRISES = E.ID where C.ID_COURANT = :ID_Vendor"),
            {{QStringLiteral("ID_Vendor"), code}});
        if (code.isEmpty() || site.isEmpty())
            throw Error(QStringLiteral("Le site de l'utilisateur est introuvable."));
        // Pairs each invoice field with a seller column; the invoice keeps its own copy of the
        // seller, so later changes to the company row do not alter it.
        static const char *const copied[][2] = {
            {"V_APE", "APE"},
            {"V_SIRET", "SIRET"},
            {"V_NOM", "NOM"},
            {"V_RUE_1", "RUE_1"},
            {"V_RUE_2", "RUE_2"},
            {"V_CODE_POSTAL", "CODE_POSTAL"},
            {"V_VILLE", "VILLE"},
            {"V_PAYS", "PAYS"},
            {"V_TELEPHONE", "TELEPHONE"},
            {"V_TELECOPIE", "TELECOPIE"},
            {"V_PIED_FACTURE", "PIED_FACTURE"},
        };
        for (const auto &pair : copied)
            setText(factures_, pair[0], text(site, pair[1]));
        const QVariantMap billing =
            firstRow(db_, QStringLiteral("select * from ENTREPRISES_FACTURATION where ID_ENTREPRISE = :ID_Entreprise"),
                     {{QStringLiteral("ID_Entreprise"), site.value(QStringLiteral("ID_E"))}});
        setText(factures_, "V_SIREN", text(billing, "F_SIREN"));
        setText(factures_, "V_RCS", text(billing, "F_RCS"));
        setText(factures_, "V_CGA", text(billing, "F_CGA"));
        setText(factures_, "V_TVA", text(billing, "F_TVA"));
        setText(factures_, "V_TVA_INTRACOMMUNAUTAIRE", text(billing, "F_TVA_INTRACOMMUNAUTAIRE"));
        // The prefix stays in memory for numeroter and Prefixer, and a blank one turns prefixed
        // numbering off.
        PrefixeFacture = text(billing, "F_PREFIXE").trimmed();
        QString monnaie = monnaie_;
        // The currency given at construction wins; the company parameter MONNAIE is used only when
        // that one is empty.
        if (monnaie.isEmpty())
            monnaie = ReadCompanyParameter(db_, QStringLiteral("MONNAIE"));
        setText(factures_, "F_MONNAIE", monnaie);
        EnTetesRemplis = true;
        return true;
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("TfFacturesEdition.RemplirEnTetes erreur: ") + platform::errorText(e));
        return false;
    }
}

bool Facturation::AjouterNosEnTetes()
{
    if (!factures_.isActive())
        return false;
    if (!factures_.isEditing())
        factures_.edit();
    // The header is filled before posting, and the invoice is posted even when filling failed; the
    // result is true only when both succeeded.
    const bool filled = RemplirEnTetes();
    return posterFacture() && filled;
}

bool Facturation::Valider()
{
    // With nothing being edited there is nothing to write, which counts as success.
    if (!factures_.isActive() || !factures_.isEditing())
        return true;
    return posterFacture();
}

bool Facturation::posterFacture()
{
    if (!factures_.isEditing())
        return true;
    return factures_.post();
}

void Facturation::Prefixer(bool force)
{
    // Without a prefix or a key there is nothing to number, and unless force is set a number
    // already typed is kept.
    if (PrefixeFacture.isEmpty() || IdFacture() == 0)
        return;
    if (!force && !factures_.field(QStringLiteral("F_ID")).asString().trimmed().isEmpty())
        return;
    if (!factures_.isEditing())
        factures_.edit();
    // Prefix 'FA' and identifier 1234 give 'FA1234'; the result of the post is not checked here.
    setText(factures_, "F_ID", PrefixeFacture + QString::number(IdFacture()));
    factures_.post();
}

// The invoice being written, its identifier taken, gets its prefixed number unless it has one.
void Facturation::numeroter()
{
    // This runs from beforeWrite, inside the store's own write, so it sets the field without
    // posting and only when F_ID is blank.
    if (PrefixeFacture.isEmpty() || IdFacture() == 0 ||
        !factures_.field(QStringLiteral("F_ID")).asString().trimmed().isEmpty())
        return;
    setText(factures_, "F_ID", PrefixeFacture + QString::number(IdFacture()));
}

void Facturation::enUneTransaction(const std::function<void()> &work)
{
    if (DbUnit::running(db_)) { // a part of a larger whole, which commits or retries
        work();
        return;
    }
    // The stores are snapshot once, before the first attempt, so every retry starts from the same
    // state in memory.
    const TStore::Snapshot facture = factures_.snapshot();
    const TStore::Snapshot ligne = lignes_.snapshot();
    // Attempts are counted from 1, and the loop ends only by return or throw.
    for (int tentative = 1;; ++tentative) {
        try {
            DbUnit unit(db_);
            work();
            unit.commit();
            return;
        } catch (...) {
            // The stores are restored before deciding whether to retry, so both match their
            // earlier state whatever happens next.
            remettre(facture, ligne);
            bool conflit = false;
            try {
                // Rethrowing inside a nested try lets the exception's type be examined; anything
                // that is not a std::exception counts as no conflict.
                throw;
            } catch (const std::exception &e) {
                conflit = fb::isConcurrentUpdate(e);
                if (conflit)
                    WriteLog(QStringLiteral("Facturation : reprise après un conflit (%1) : %2")
                                 .arg(tentative)
                                 .arg(platform::errorText(e)));
            } catch (...) {
            }
            // Only a concurrent update is retried; any other error propagates unchanged, with the
            // stores already restored.
            if (!conflit)
                throw;
            // On the last allowed attempt the conflict becomes a message asking the user to try
            // again shortly.
            if (tentative == TentativesSurConflit)
                throw Error(QStringLiteral("Les livraisons de cette facture sont en cours de facturation sur un "
                                           "autre poste : rien n'a été enregistré, réessayez dans un instant."));
        }
    }
}

// After a rollback: the invoice as it was in memory, its lines as the database holds them with the line being
// typed as it was.
void Facturation::remettre(const TStore::Snapshot &facture, const TStore::Snapshot &ligne)
{
    try {
        factures_.restore(facture);
        // The lines are reloaded from the database rather than restored, since lines posted during
        // the failed attempt went with its rollback.
        ChargerLignes();
        // The line being typed is put back only if it was in edit or insert, so the user's typing
        // is not lost.
        if (ligne.state == platform::RecordSet::State::Edit || ligne.state == platform::RecordSet::State::Insert)
            lignes_.restore(ligne);
    } catch (const std::exception &e) {
        // Errors here are only logged, so the caller sees the exception that caused the rollback.
        WriteLog(QStringLiteral("Facturation : la facture n'a pas pu être rechargée : ") + platform::errorText(e));
    }
}

void Facturation::posterLigneEnCours()
{
    // A line still being typed is written first, so its price counts in what follows.
    if (lignes_.isActive() && lignes_.isEditing() && !lignes_.post())
        throw Error(QStringLiteral("Une ligne de la facture n'a pas pu être enregistrée."));
}

void Facturation::AppliquerClient(const QVariantMap &entreprise, const QVariantMap &facturation)
{
    if (!factures_.isActive())
        factures_.open();
    if (!factures_.isEditing())
        factures_.edit();
    factures_.field(QStringLiteral("C_ID_CLIENT")).setValue(entreprise.value(QStringLiteral("ID_E")));
    setText(factures_, "C_SIRET", text(entreprise, "SIRET"));
    // For each address part, the company's value goes to the C_ field and the billing row's value
    // to the F_ field: 'VILLE' fills C_VILLE and F_VILLE.
    for (const char *part : {"NOM", "RUE_1", "RUE_2", "CODE_POSTAL", "VILLE", "PAYS"}) {
        setText(factures_, ("C_" + QByteArray(part)).constData(), text(entreprise, part));
        const QByteArray billing = "F_" + QByteArray(part);
        setText(factures_, billing.constData(), text(facturation, billing.constData()));
    }
    setText(factures_, "F_SIREN", text(facturation, "F_SIREN"));
    setText(factures_, "F_TVA_INTRACOMMUNAUTAIRE", text(facturation, "F_TVA_INTRACOMMUNAUTAIRE"));
    // an electronic invoice needs its terms: the client's, unless it has none
    AppliquerConditions(text(facturation, "F_ECHEANCE").trimmed(), QDate());
}

void Facturation::AppliquerConditions(const QString &echeance, const QDate &terme)
{
    // With neither terms nor a date, the invoice is not put into edit.
    if (echeance.isEmpty() && !terme.isValid())
        return;
    if (!factures_.isActive())
        factures_.open();
    if (!factures_.isEditing())
        factures_.edit();
    if (!echeance.isEmpty())
        setText(factures_, "F_ECHEANCE", echeance);
    if (terme.isValid())
        factures_.field(QStringLiteral("F_TERME")).setAsDate(terme);
}

bool Facturation::FactureUneLivraison(qint64 sId)
{
    bool fait = false;
    enUneTransaction([&] {
        // Reset at every attempt, so a retried attempt that ends early reports false.
        fait = false;
        posterLigneEnCours();
        // locked until the invoice is committed: another invoice waits for it
        const QVariantMap livraison =
            firstRow(db_, QStringLiteral("select * from LIVRAISONS0 where S_ID = :sID with lock"),
                     {{QStringLiteral("sID"), sId}});
        // An unknown S_ID ends the attempt with no change, and the function returns false.
        if (livraison.isEmpty())
            return;
        // The client is found by the order's P_ID_COURANT code, or by its P_ID company identifier
        // when that code matches no client.
        QVariantMap client = ClientParCode(db_, livraison.value(QStringLiteral("P_ID_COURANT")).toString());
        if (client.isEmpty()) // an order whose client code was never filled: its company identifier
            client =
                firstRow(db_, QStringLiteral("select first 1 ") + kCompanyColumns + QStringLiteral("where E.ID = :sID"),
                         {{QStringLiteral("sID"), livraison.value(QStringLiteral("P_ID"))}});
        const QVariantMap billing = FacturationDe(db_, client.value(QStringLiteral("ID_E")).toLongLong());
        // A new invoice is started only when there is no current invoice and none being typed.
        if (IdFacture() == 0 && !factures_.isEditing())
            NouvelleFacture();
        AppliquerClient(client, billing);
        // The invoice is posted before its lines, so the lines can carry its key.
        if (!posterFacture())
            throw Error(QStringLiteral("La facture n'a pas pu être enregistrée."));
        ChargerLignes();
        {
            TStore::WriteBatch lignes(lignes_, LignesStandard);
            // The order's lines form the group after the highest one stored, so earlier orders
            // keep their place.
            ajouterLignesStandard(dernierGroupe() + 1, livraison);
            lignes.write();
        }
        // The order is marked, the lines reloaded and the totals recomputed; Recalculer's own
        // enUneTransaction runs inside this unit, since one is already running.
        marquer({sId});
        ChargerLignes();
        Recalculer();
        fait = true;
    });
    return fait;
}

int Facturation::Importer(ModeImport mode, const QDate &du, const QDate &au, bool nonFacturees,
                          const std::function<void()> &avantValidation)
{
    const qint64 client = factures_.isActive() ? factures_.field(QStringLiteral("C_ID_CLIENT")).asInt64() : qint64(0);
    // A client must be chosen first, because orders are taken by the client's P_ID.
    if (client <= 0)
        throw Error(QStringLiteral("Choisissez d'abord le client de la facture."));
    // When du and au are the same day, sDebut is that day at midnight and sFin the next midnight,
    // covering one whole day.
    if (!du.isValid() || !au.isValid() || au < du)
        throw Error(QStringLiteral("La période est invalide : la première date doit précéder la seconde."));
    // both days whole: the stored times run through the last day
    const QVariantMap params{{QStringLiteral("sP_ID"), client},
                             {QStringLiteral("sDebut"), QDateTime(du, QTime(0, 0))},
                             {QStringLiteral("sFin"), QDateTime(au.addDays(1), QTime(0, 0))}};
    // With nonFacturees, only orders whose S_FACTURE_NUM is null or negative are taken.
    const QString unbilled =
        nonFacturees ? QStringLiteral(" and (S_FACTURE_NUM < 0 or S_FACTURE_NUM is null)") : QString();
    // the columns the lines are made of (not the internal comment: a blob is a request of its own per order)
    const QString columns = QStringLiteral(
        "select S_ID, S_DATE_ENLEVEMENT, S_DATE_LIVRAISON, S_REF_CLIENT, C_PORT_AVANCE, C_PORT_AVANCE_DETAIL, "
        "C_NOMBRE_COLIS, C_COLIS_PAL, C_POIDS, C_DIMENSION, C_NATURE, T_NUMERO_RECEPICE, R_NOM, R_CODE_POSTAL, "
        "R_VILLE, R_PAYS, L_NOM, L_CODE_POSTAL, L_VILLE, L_PAYS from LIVRAISONS0 ");
    // the orders taken stay locked until the invoice is committed: an invoice made meanwhile waits for them,
    // then no longer finds them unbilled
    const QString sql =
        mode == ModeImport::Standard
            ? columns +
                  QStringLiteral("where P_ID = :sP_ID and S_DATE_CREATION >= :sDebut and "
                                 "S_DATE_CREATION < :sFin and (S_SUIVI = 'Livrée' or S_SUIVI = 'R_Livrée')") +
                  unbilled + QStringLiteral(" order by T_NOM, S_ID desc with lock")
            : columns +
                  QStringLiteral("where P_ID = :sP_ID and S_DATE_ENLEVEMENT >= :sDebut and "
                                 "S_DATE_ENLEVEMENT < :sFin and (S_SUIVI = 'Livrée' or S_SUIVI = 'R_Livrée' or "
                                 "S_SUIVI = 'Ramassée' or S_SUIVI = 'R_Ramassée')") +
                  unbilled + QStringLiteral(" order by S_DATE_CREATION with lock");
    int prises = 0;
    enUneTransaction([&] {
        prises = 0;
        posterLigneEnCours();
        // Standard mode takes delivered orders by creation date and makes four lines each; listing
        // mode also takes picked-up orders, by pickup date, and makes one line each.
        const QList<QVariantMap> livraisons = rows(db_, sql, params);
        if (livraisons.isEmpty())
            return;
        // a new invoice is written once, with its totals (Recalculer): until then its lines only need its key, and
        // it has none yet; an invoice written before is posted first
        const bool nouvelle = factures_.state() == platform::RecordSet::State::Insert;
        if (nouvelle) {
            // The key comes from NextID before any line is made, since every line carries
            // ID_FACTURE; the lines store opens empty because a new invoice has no stored lines.
            if (IdFacture() == 0)
                factures_.field(QStringLiteral("ID")).setAsInt64(NextID(db_, QStringLiteral("FACTURES")));
            lignes_.openEmpty();
        } else {
            // An invoice already written is posted and must have its key before lines are added to
            // it.
            if (!posterFacture() || IdFacture() == 0)
                throw Error(QStringLiteral("La facture n'a pas pu être enregistrée."));
            ChargerLignes();
        }
        // Groups continue after the highest stored one, and a new invoice starts at group 1.
        int groupe = nouvelle ? 0 : dernierGroupe();
        QList<qint64> importees;
        {
            // the lines go to the database together, in a few requests
            TStore::WriteBatch lignes(lignes_,
                                      int(livraisons.size()) * (mode == ModeImport::Standard ? LignesStandard : 1));
            // The batch is sized for every line: n orders make 4n lines in standard mode and n
            // lines in listing mode.
            for (const QVariantMap &livraison : livraisons) {
                ++groupe;
                if (mode == ModeImport::Standard)
                    ajouterLignesStandard(groupe, livraison);
                else
                    ajouterLigneListing(groupe, livraison);
                importees << livraison.value(QStringLiteral("S_ID")).toLongLong();
            }
            lignes.write();
        }
        marquer(importees);
        ChargerLignes();
        Recalculer();
        // The caller's hook runs after the totals, inside the unit; if it throws, the lines, marks
        // and totals are undone and the stores restored.
        if (avantValidation)
            avantValidation();
        // prises is reset at each attempt and set only when an attempt reaches this point.
        prises = int(livraisons.size());
    });
    return prises;
}

void Facturation::ajouterLignesStandard(int groupe, const QVariantMap &l)
{
    auto line = [&](int tri, const QString &reference, bool priced) {
        lignes_.append();
        // Each line is tied to the invoice and to the order's group, and ID_TRI orders the four
        // lines within that group.
        lignes_.field(QStringLiteral("ID_FACTURE")).setAsInt64(IdFacture());
        lignes_.field(QStringLiteral("ID_GROUPE_TRI")).setAsInteger(groupe);
        lignes_.field(QStringLiteral("ID_TRI")).setAsInteger(tri);
        setText(lignes_, "REFERENCE", reference);
        // Only the first line carries a price, quantity 1 at the order's C_PORT_AVANCE, so each
        // order counts once in the total.
        if (priced) {
            const Currency price = moneyOf(l.value(QStringLiteral("C_PORT_AVANCE")));
            lignes_.field(QStringLiteral("QUANTITE")).setAsInteger(1);
            lignes_.field(QStringLiteral("PRIX_UNITAIRE")).setAsCurrency(price);
            lignes_.field(QStringLiteral("PRIX_TOTAL")).setAsCurrency(price);
        }
        if (!lignes_.post())
            throw Error(QStringLiteral("Une ligne de la facture n'a pas pu être enregistrée."));
    };
    // The first reference joins 'Livrée le :' with the delivery date as dd/MM/yyyy, the price
    // detail and the client reference; setText cuts it to the column's width when it has one.
    line(1,
         QStringLiteral("Livrée le :") + dateText(l.value(QStringLiteral("S_DATE_LIVRAISON"))) + QStringLiteral("-") +
             text(l, "C_PORT_AVANCE_DETAIL") + QStringLiteral(" - Ref Client :") + text(l, "S_REF_CLIENT"),
         true);
    line(2,
         QStringLiteral("Ramasse: ") + text(l, "R_NOM") + "-" + text(l, "R_CODE_POSTAL") + "-" + text(l, "R_VILLE") +
             "-" + text(l, "R_PAYS"),
         false);
    line(3,
         QStringLiteral("Livraison: ") + text(l, "L_NOM") + "-" + text(l, "L_CODE_POSTAL") + "-" + text(l, "L_VILLE") +
             "-" + text(l, "L_PAYS"),
         false);
    line(4, text(l, "C_NOMBRE_COLIS") + QStringLiteral(" palettes/colis, ") + text(l, "C_POIDS") + " kg ", false);
}

void Facturation::ajouterLigneListing(int groupe, const QVariantMap &l)
{
    const QString colisPal = text(l, "C_COLIS_PAL");
    lignes_.append();
    lignes_.field(QStringLiteral("ID_FACTURE")).setAsInt64(IdFacture());
    // A listing line carries quantity 1 and only PRIX_TOTAL, with no unit price.
    lignes_.field(QStringLiteral("QUANTITE")).setAsInteger(1);
    lignes_.field(QStringLiteral("ID_GROUPE_TRI")).setAsInteger(groupe);
    lignes_.field(QStringLiteral("ID_TRI")).setAsInteger(1);
    const QDate pickup = l.value(QStringLiteral("S_DATE_ENLEVEMENT")).toDate();
    // JB_DATE is left unset when the order has no pickup date.
    if (pickup.isValid())
        lignes_.field(QStringLiteral("JB_DATE")).setAsDate(pickup);
    setText(lignes_, "JB_CMR", text(l, "T_NUMERO_RECEPICE"));
    setText(lignes_, "JB_RAMASSE", text(l, "R_NOM") + "-" + text(l, "R_VILLE"));
    // The reference joins number, client reference, count, packing, weight, dimensions and nature
    // with dashes; a blank C_COLIS_PAL reads ' Colis/palettes-'.
    setText(lignes_, "REFERENCE",
            QStringLiteral("ID : ") + text(l, "S_ID") + "-" + QStringLiteral("ref Client: ") + text(l, "S_REF_CLIENT") +
                "-" + text(l, "C_NOMBRE_COLIS") +
                (colisPal.trimmed().isEmpty() ? QStringLiteral(" Colis/palettes-") : " " + colisPal + "-") + " " +
                text(l, "C_POIDS") + QStringLiteral(" Kg-") + text(l, "C_DIMENSION") + "-" + text(l, "C_NATURE"));
    setText(lignes_, "JB_LIVRAISON", text(l, "L_NOM") + "-" + text(l, "L_VILLE"));
    lignes_.field(QStringLiteral("PRIX_TOTAL")).setAsCurrency(moneyOf(l.value(QStringLiteral("C_PORT_AVANCE"))));
    if (!lignes_.post())
        throw Error(QStringLiteral("Une ligne de la facture n'a pas pu être enregistrée."));
}

// Marks the orders with this invoice, in the invoice's transaction.
void Facturation::marquer(const QList<qint64> &sIds)
{
    DbOperation op(db_, false);
    fb::RowBatch update(op.transaction(), QStringLiteral("update LIVRAISONS0 set S_FACTURE_DATE = :sDate, "
                                                         "S_FACTURE_NUM = :sNum where S_ID = :sID"));
    // The date and number are set once: each order gets the invoice's creation day at midnight and
    // the invoice's identifier, not its printed F_ID, and only sID changes for each added row.
    update.row().setDateTime(QStringLiteral("sDate"),
                             QDateTime(factures_.field(QStringLiteral("F_DATECREATION")).asDate(), QTime(0, 0)));
    update.row().setInt64(QStringLiteral("sNum"), IdFacture());
    for (const qint64 sId : sIds) {
        update.row().setInt64(QStringLiteral("sID"), sId);
        update.addRow();
    }
    update.execute(); // every order in a few requests
    op.commit();
}

int Facturation::dernierGroupe() const
{
    const qint64 id = IdFacture();
    // With no key there are no groups, so the result is 0; max over no lines is null, which toInt
    // also turns into 0.
    if (id == 0)
        return 0;
    // Groups are read from the database, so lines must already be written for their groups to
    // count.
    return firstRow(db_,
                    QStringLiteral("select max(ID_GROUPE_TRI) as GROUPE from FACTURE_DETAILS where ID_FACTURE = :sID"),
                    {{QStringLiteral("sID"), id}})
        .value(QStringLiteral("GROUPE"))
        .toInt();
}

void Facturation::SupprimerDetail()
{
    const qint64 id = IdFacture();
    // An invoice without a key has nothing stored to delete.
    if (id == 0)
        return;
    enUneTransaction([&] {
        DbOperation op(db_, false);
        auto lines = op.prepare(QStringLiteral("delete from FACTURE_DETAILS where ID_FACTURE = :sID"));
        lines->setInt64(QStringLiteral("sID"), id);
        lines->execute();
        // the orders of this invoice are to be invoiced again
        auto marks = op.prepare(QStringLiteral(
            "update LIVRAISONS0 set S_FACTURE_NUM = null, S_FACTURE_DATE = null where S_FACTURE_NUM = :sID"));
        marks->setInt64(QStringLiteral("sID"), id);
        marks->execute();
        op.commit();
        ChargerLignes();
        // With every line gone, the untaxed sum is zero, so all four recomputed amounts become 0.
        Recalculer();
    });
}

TotauxFacture Facturation::Recalculer()
{
    if (!factures_.isActive() || (factures_.isEmpty() && !factures_.isEditing()))
        return {};
    const QString typedVat = factures_.field(QStringLiteral("F_TVA")).asString();
    // The rate is read before the transaction, so an unreadable rate raises without touching the
    // invoice; a blank rate means the default.
    const std::optional<Currency> vat = typedVat.trimmed().isEmpty() ? LireTaux(TvaParDefaut) : LireTaux(typedVat);
    if (!vat)
        throw Error(QStringLiteral("Le taux de TVA « %1 » n'est pas un nombre.").arg(typedVat));
    TotauxFacture t;
    enUneTransaction([&] {
        posterLigneEnCours(); // a price being typed in a line counts
        if (!factures_.isEditing())
            factures_.edit();
        // A blank rate is stored as the default, matching the rate the totals are computed with.
        if (factures_.field(QStringLiteral("F_TVA")).asString().trimmed().isEmpty())
            factures_.field(QStringLiteral("F_TVA")).setAsString(TvaParDefaut);
        Currency ht;
        if (const qint64 id = IdFacture()) {
            // The untaxed total is the sum of the stored line totals; no key, or no lines, gives
            // 0.
            ht = moneyOf(firstRow(db_,
                                  QStringLiteral("select sum(PRIX_TOTAL) as PTHT from FACTURE_DETAILS where "
                                                 "ID_FACTURE = :sID"),
                                  {{QStringLiteral("sID"), id}})
                             .value(QStringLiteral("PTHT")));
        }
        // F_MAJC holds the surcharge rate, and its amount goes to F_PMAJC.
        t = CalculerTotaux(ht, factures_.field(QStringLiteral("F_MAJC")).asCurrency(), *vat);
        factures_.field(QStringLiteral("F_PRIX_HT")).setAsCurrency(t.ht);
        factures_.field(QStringLiteral("F_PMAJC")).setAsCurrency(t.majc);
        factures_.field(QStringLiteral("F_PTVA")).setAsCurrency(t.tva);
        factures_.field(QStringLiteral("F_PRIX_TTC")).setAsCurrency(t.ttc);
        if (!posterFacture())
            throw Error(QStringLiteral("La facture n'a pas pu être enregistrée."));
    });
    return t;
}

void Facturation::ChargerLignes()
{
    const qint64 id = IdFacture();
    // Without a key, the lines of -1 are requested rather than those of 0.
    lignes_.SelectByFacture(id > 0 ? id : -1);
}

} // namespace operations
