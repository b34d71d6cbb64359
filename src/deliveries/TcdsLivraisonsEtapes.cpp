/*
 * Keeps the stages of a transport order in a query store whose columns are declared in code: most
 * are copied from the order, and the Local ones are only filled for display. copyFrom builds a
 * stage from an order. UpdateDatas then appends and posts it with an identifier from NextID, while
 * InsertFrom writes it with an explicit insert inside the caller's transaction and takes the
 * identifier from the generator. The two Select methods load through LoadQuery with their :sID
 * statements. CompleterChauffeurVehicule then reads the driver and vehicle rows named by D_ID and
 * V_ID into the local columns.
 */
#include "deliveries/TcdsLivraisonsEtapes.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "platform/fb/Statement.h"
#include "platform/recordset/Abort.h"

#include <QPair>

using platform::FieldType;

const QString TcdsLivraisonsEtapes::SqlEtapesLivraison =
    QStringLiteral("select * from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = :sID order by ID desc");
const QString TcdsLivraisonsEtapes::SqlEtape = QStringLiteral("select  * from LIVRAISONS_ETAPES where ID = :sID");

namespace {

// One-letter aliases keep the column table below readable; a column's third value is its size, the
// length copyFrom cuts strings to.
constexpr FieldType I = FieldType::Integer, S = FieldType::String, F = FieldType::Float, M = FieldType::Currency,
                    D = FieldType::DateTime;

// Appends the same fifteen columns under a prefix, so the R_ and L_ parties have one layout, from
// p + "TYPE" to p + "INFOS_2".
void addParty(std::vector<StoreColumn> &columns, const QString &p)
{
    const std::vector<StoreColumn> party{
        {p + "TYPE", S, 15},      {p + "ID", I},          {p + "ID_COURANT", S, 20}, {p + "NOM", S, 30},
        {p + "RUE_1", S, 40},     {p + "RUE_2", S, 40},   {p + "CODE_POSTAL", S, 10}, {p + "VILLE", S, 60},
        {p + "PAYS", S, 30},      {p + "TELEPHONE", S, 20}, {p + "TELECOPIE", S, 20}, {p + "EMAIL", S, 40},
        {p + "HORAIRES", S, 80},  {p + "INFOS_1", S, 80}, {p + "INFOS_2", S, 80}};
    columns.insert(columns.end(), party.begin(), party.end());
}

// Columns come in the order ID, S_ID_LIVRAISONS, the R_ party, the L_ party, then the stage's own;
// copyFrom goes through all of them, the Local ones included.
StoreTable stagesTable()
{
    std::vector<StoreColumn> c{{"ID", I}, {"S_ID_LIVRAISONS", I}};
    addParty(c, "R_");
    addParty(c, "L_");
    const std::vector<StoreColumn> rest{
        {"C_DATE_PRET", S, 80},      {"C_DATE_LIVRAISON", S, 80}, {"C_NOMBRE_COLIS", I},
        {"C_COLIS_PAL", S, 30},      {"C_POIDS", I},              {"C_LINEAIRE", F},
        {"C_DIMENSION", S, 80},      {"C_NATURE", S, 30},         {"C_PRIX_CONVENU", M},
        {"C_MONNAIE_CONVENU", S, 3}, {"C_PRIX_FACTURE", M},       {"C_MONNAIE_FACTURE", S, 3},
        {"C_PRIX_CONVENU_DETAIL", S, 120}, {"C_EUROP_CHARG", I},  {"C_EUROP_RENDU", I},
        {"C_COMMENTAIRE", S, 80},    {"T_ID", I},                 {"T_NOM", S, 30},
        {"T_NUMERO_RECEPICE", S, 20}, {"T_TELECOPIE", S, 20},     {"S_DATE_ENLEVEMENT", D},
        {"S_DATE_LIVRAISON", D},     {"S_COMMENTAIRE_INTERNE", S, 80}, {"S_SUIVI", S, 10},
        {"P_TYPE", S, 15},           {"P_ID", I},                 {"P_ID_COURANT", S, 20},
        {"V_ID", I},                 {"V_NOM", S, 30},            {"D_ID", I},
        {"D_SURNOM", S, 20},         {"To_ID", I},                {"R_ID_TRI", I},
        {"L_ID_TRI", I},
        // shown and printed, never written
        {"P_NOM", S, 30, StoreColumn::Local},       {"P_RUE_1", S, 40, StoreColumn::Local},
        {"P_RUE_2", S, 40, StoreColumn::Local},     {"P_CODE_POSTAL", S, 10, StoreColumn::Local},
        {"P_VILLE", S, 60, StoreColumn::Local},     {"P_PAYS", S, 30, StoreColumn::Local},
        {"D_ID_SITE", I, 0, StoreColumn::Local},    {"D_NOM", S, 30, StoreColumn::Local},
        {"D_PRENOM", S, 30, StoreColumn::Local},    {"D_TELEPHONE", S, 20, StoreColumn::Local},
        {"D_COURRIEL", S, 30, StoreColumn::Local},  {"D_COMMENTAIRE", FieldType::Memo, 0, StoreColumn::Local},
        {"V_IMMATRICULATION", S, 20, StoreColumn::Local}, {"V_MARQUE", S, 20, StoreColumn::Local},
        {"V_MODELE", S, 30, StoreColumn::Local}};
    c.insert(c.end(), rest.begin(), rest.end());
    return {"LIVRAISONS_ETAPES", "ID", c};
}

} // namespace

TcdsLivraisonsEtapes::TcdsLivraisonsEtapes(QObject *owner) : TQueryStore(owner)
{
    defineColumns(stagesTable());
    // Default select of the store, limited to ten rows; the Select methods below load their own
    // statements.
    SetsqlSelect("select first 10 * from LIVRAISONS_ETAPES ");
    // costs in euros and cents, as the order shows them
    for (const char *amount : {"C_PRIX_CONVENU", "C_PRIX_FACTURE"})
        field(amount).setDisplayFormat(QStringLiteral("#.00"));
}

void TcdsLivraisonsEtapes::copyFrom(const TcdsLivraisons2013 &order)
{
    // Every declared column, the Local ones included, takes the order's field of the same name.
    for (const StoreColumn &c : table_.columns) {
        // Both keys belong to the stage: ID is given by the caller, and S_ID_LIVRAISONS is set
        // from the order's S_ID after the loop.
        if (c.name == QLatin1String("ID") || c.name == QLatin1String("S_ID_LIVRAISONS"))
            continue;
        const platform::Field *from = order.findField(c.name);
        // A column the order lacks or leaves null keeps what the new record already has, so an
        // unset date overwrites nothing.
        if (!from || from->isNull())
            continue;
        platform::Field &to = field(c.name);
        // Strings are cut to the stage column's size: a 45-character street copied into L_RUE_1
        // (size 40) keeps its first 40 characters.
        if (c.type == FieldType::String)
            to.setAsString(from->asString().left(c.size));
        else
            to.setValue(from->value());
    }
    // The link to the order comes from its S_ID, not from a column of the same name.
    field("S_ID_LIVRAISONS").setAsInt64(order.field("S_ID").asInt64());
}

void TcdsLivraisonsEtapes::UpdateDatas(TcdsLivraisons2013 &order)
{
    if (!isActive())
        openEmpty();
    // The new record is appended before copying; any throw during the copy or NextID cancels it so
    // no half-filled row stays, and the exception goes on to the caller.
    append();
    try {
        copyFrom(order);
        // NextID is called only once the copy has succeeded.
        field("ID").setAsInt64(NextID(*fUIBDatabase, QStringLiteral("LIVRAISONS_ETAPES")));
    } catch (...) {
        cancel();
        throw;
    }
    // A post that fails without throwing still ends as an exception, platform::Abort.
    if (!post())
        throw platform::Abort();
}

void TcdsLivraisonsEtapes::InsertFrom(fb::Transaction &transaction, TcdsLivraisons2013 &order)
{
    if (!isActive())
        openEmpty();
    Quiet quiet(*this);
    append();
    // The guard cancels the appended record however the function leaves, after the insert or on an
    // exception, so the store's current data is as before; the record only gathers and converts
    // the values.
    struct Cancel {
        platform::RecordSet &stages;
        ~Cancel() { stages.cancel(); }
    } cancel{*this};
    copyFrom(order);
    // Each written column gets a parameter named :s plus its name, e.g. C_POIDS becomes :sC_POIDS,
    // except ID, whose value the insert takes from GEN_LIVRAISONS_ETAPES_ID.
    const QStringList columns = table_.writtenColumns();
    QStringList values;
    for (const QString &name : columns)
        values << (name == QLatin1String("ID") ? QStringLiteral("gen_id(GEN_LIVRAISONS_ETAPES_ID, 1)")
                                               : QStringLiteral(":s") + name);
    fb::Statement insert(transaction, QStringLiteral("insert into LIVRAISONS_ETAPES (%1) values (%2)")
                                          .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    // The parameters are bound from the record that copyFrom just filled.
    bindFromFields(insert);
    insert.execute();
}

void TcdsLivraisonsEtapes::SelectEtapesLivraison(qint64 sIdLivraison)
{
    LoadQuery(SqlEtapesLivraison, {{QStringLiteral("sID"), sIdLivraison}});
}

void TcdsLivraisonsEtapes::SelectEtape(qint64 id) { LoadQuery(SqlEtape, {{QStringLiteral("sID"), id}}); }

void TcdsLivraisonsEtapes::CompleterChauffeurVehicule()
{
    if (!fUIBDatabase || isEmpty())
        return;
    // Remembered so that the closing post happens only when this routine itself started the edit.
    const bool wasEditing = isEditing();
    const bool wasModified = isModified();
    Quiet quiet(*this);
    DbOperation op(*fUIBDatabase, fUIBdbConnected, fb::ReadCommittedRead);
    // Looks up one row by the id in the key column and does nothing when that id is null or no row
    // matches. The record enters edit only once a row is found, and only the listed source columns
    // present in the result are copied into their targets.
    const auto fill = [&](const char *sql, const char *key, const QList<QPair<const char *, const char *>> &pairs) {
        const platform::Field &id = field(QString::fromLatin1(key));
        if (id.isNull())
            return;
        auto query = op.prepare(QString::fromLatin1(sql));
        query->setInt64(QStringLiteral("sID"), id.asInt64());
        query->execute();
        if (!query->fetch())
            return;
        if (!isEditing())
            edit();
        for (const auto &[column, target] : pairs) {
            const int index = query->columnIndex(QString::fromLatin1(column));
            if (index >= 0)
                CopyColumn(*query, index, field(QString::fromLatin1(target)));
        }
    };
    fill("select * from CHAUFFEURS where ID = :sID", "D_ID",
         {{"ID_SITE", "D_ID_SITE"}, {"NOM", "D_NOM"}, {"PRENOM", "D_PRENOM"}, {"TELEPHONE", "D_TELEPHONE"},
          {"COURRIEL", "D_COURRIEL"}, {"COMMENTAIRE", "D_COMMENTAIRE"}});
    fill("select * from VEHICULES where ID = :sID", "V_ID",
         {{"IMMATRICULATION", "V_IMMATRICULATION"}, {"MARQUE", "V_MARQUE"}, {"MODELE", "V_MODELE"}});
    // Both reads share one read-committed operation, committed once at the end.
    op.commit();
    // the details are shown, not changes of the stage: nothing is written
    if (isEditing() && !wasEditing && !wasModified)
        post();
}

bool TcdsLivraisonsEtapes::HasEtape(fb::Database &db, qint64 sIdLivraison)
{
    // A read-committed lookup of a single row: true as soon as any stage points at the order.
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral("select first 1 ID from LIVRAISONS_ETAPES where S_ID_LIVRAISONS = :sID"));
    query->setInt64(QStringLiteral("sID"), sIdLivraison);
    query->execute();
    const bool found = query->fetch();
    op.commit();
    return found;
}
