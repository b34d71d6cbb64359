/*
 * Holds the record sets that the print layouts read, and fills them before a document is built.
 * The Select*, Set* and Prepare* methods load each set from the database or copy a caller's record
 * set into it. BuildReport then picks the layout and binds the sets under the names the layouts
 * use ("orders", "carrier", "site", "pallets", "variables", "partner", "societe"). It also writes
 * the order number into the barcode. Sources read the sets' current records, so the Prepare call
 * for a document must come before BuildReport or ExportPdf.
 */
#include "printing/TdmPrint.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "db/OrderStatus.h"
#include "db/TStore.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/RecordSetSource.h"
#include "platform/report/Report.h"
#include "printing/PrintLayouts.h"
#include "reference/QueryFill.h"
#include "reference/TCDSEntreprises.h"

using platform::FieldType;
using platform::RecordSet;
namespace rp = platform::report;

// Selects the favourite carriers: enterprises in the 'Transporteurs' category with FAVORI = 'oui',
// joined with their carrier row.
const QString TdmPrint::SqlTransporteurs = QStringLiteral(
    "select * from ENTREPRISES E join entreprises_categories C on E.ID = C.ID_ENTREPRISES join TRANSPORTEURS0 T "
    "on E.ID = T.ID_ENTREPRISES where C.categories = 'Transporteurs' and E.FAVORI = 'oui'");
// The same query narrowed to one name through the :tNom parameter.
const QString TdmPrint::SqlUnTransporteur = TdmPrint::SqlTransporteurs + QStringLiteral(" and NOM =:tNom");

namespace {

// createStores only prepares this query to read its column descriptions and never executes it.
const char *const kOrdersSelect = "select * from LIVRAISONS0 where S_ID<0 ";

// Redefines the set's fields from the columns of an executed query (the first of a repeated name wins).
void defineFieldsFrom(RecordSet &set, const fb::Statement &query)
{
    // Closing first lets the field list be rebuilt. The set is reopened empty at the end, ready
    // for FillFromQuery.
    if (set.isActive())
        set.close();
    set.clearFields();
    for (int c = 0; c < query.columnCount(); ++c) {
        const fb::Column &column = query.column(c);
        // Names are upper-cased so that lookups such as findField("LOGO") and the layouts' field
        // names match the stored fields.
        const QString name = column.name.toUpper();
        // Example: SqlTransporteurPrincipal lists E.RUE_1 and E.RUE_2 twice, and the second copies
        // are skipped.
        if (set.findField(name))
            continue;
        const FieldType type = FieldTypeOfColumn(column.type);
        // String fields take the column's length with a minimum of 1, and other types take size 0.
        set.addField(name, type, type == FieldType::String ? int(qMax(1u, column.length)) : 0);
    }
    set.open();
}

// Declares the one-record "variables" source, which holds the title, footer, emitter, day and
// pallet balance figures read by the layouts. SetVariables refills it.
std::unique_ptr<RecordSet> variablesRecord(QObject *owner)
{
    auto set = std::make_unique<RecordSet>(owner);
    set->setObjectName(QStringLiteral("cdsStaticPrint"));
    set->addField("TITRE", FieldType::String, 80);
    set->addField("P_HOLD_SOLD", FieldType::Integer);
    set->addField("P_EUROP_CHARGEES", FieldType::Integer);
    set->addField("P_EUROP_RENDUES", FieldType::Integer);
    set->addField("P_NEW_SOLD", FieldType::Integer);
    set->addField("ST_nbLIVRAISONS", FieldType::Integer);
    set->addField("ST_POIDS", FieldType::Integer);
    set->addField("ST_CA", FieldType::Float);
    set->addField("ST_MONNAIE", FieldType::String, 3);
    // Gives the day the dd/MM/yyyy text that layouts print through [variables.L_DATE_JOUR].
    set->addField("L_DATE_JOUR", FieldType::Date).setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    set->addField("L_EMETTEUR", FieldType::String, 80);
    set->addField("L_PRIX", FieldType::Float);
    set->addField("PIED_DE_PAGE", FieldType::String, 80);
    return set;
}

std::unique_ptr<RecordSet> pickupLines(QObject *owner)
{
    auto set = std::make_unique<RecordSet>(owner);
    set->setObjectName(QStringLiteral("cdsRamasses"));
    set->addField("S_DATE_CREATION", FieldType::Date);
    set->addField("R_ID_COURANT", FieldType::String, 20);
    set->addField("NOM", FieldType::String, 30);
    set->addField("VILLE", FieldType::String, 30);
    set->addField("POIDS", FieldType::Integer);
    set->addField("CA", FieldType::Float);
    set->addField("MONNAIE", FieldType::String, 3);
    return set;
}

// Until its first query, a set read by the layouts holds these fields and no record.
std::unique_ptr<RecordSet> placeholder(QObject *owner, const QStringList &names)
{
    auto set = std::make_unique<RecordSet>(owner);
    for (const QString &name : names)
        set->addField(name, name == QLatin1String("LOGO") ? FieldType::Graphic : FieldType::String, 80);
    return set;
}

// Sets the object name and hands back a raw pointer; the set was constructed with the owner passed
// to placeholder or to make_unique.
RecordSet *named(std::unique_ptr<RecordSet> set, const char *name)
{
    set->setObjectName(QString::fromLatin1(name));
    return set.release();
}

} // namespace

TdmPrint::TdmPrint(fb::Database *db, QObject *parent) : QObject(parent), db_(db)
{
    setObjectName(QStringLiteral("dmPrint"));
    // The sets that the other methods dereference are all created here, before any of those
    // methods can run.
    createStores();
}

TdmPrint::~TdmPrint() = default;

void TdmPrint::createStores()
{
    // The orders set starts with no fields; its columns come from the server below or from
    // SetOrders.
    cdsLivraisons20131 = new RecordSet(this);
    cdsLivraisons20131->setObjectName(QStringLiteral("cdsLivraisons20131"));

    cdsTransporteurs = named(placeholder(this, {"NOM", "RUE_1", "RUE_2", "CODE_POSTAL", "VILLE", "PAYS", "TELEPHONE",
                                                "TELECOPIE", "E_MAIL", "LOGO"}),
                             "cdsTransporteurs");
    cdsPalettes = named(placeholder(this, {"S_ID", "S_DATE_ENLEVEMENT", "L_NOM", "L_VILLE", "C_EUROP_CHARG",
                                           "C_EUROP_RENDU"}),
                        "cdsPalettes");
    CDSEntreprisesSite = new TCDSEntreprises(this);
    CDSEntreprisesSite->setObjectName(QStringLiteral("CDSEntreprisesSite"));
    CDSEntreprisesSite->SetUIBDatabase(db_);
    CDSEntreprisesSite->TypeCompte = QStringLiteral("Sites");
    CDSEntreprisesSite->UpdateBase = false;
    cdsStaticPrint = variablesRecord(this).release();
    cdsRamasses = pickupLines(this).release();

    auto partner = std::make_unique<RecordSet>(this);
    partner->addField("S_IDPartenaire", FieldType::LargeInt);
    cdsLivraisonsBis = named(std::move(partner), "cdsLivraisonsBis");
    auto societe = std::make_unique<RecordSet>(this);
    societe->addField("LOGO", FieldType::Graphic);
    societe->addField("LicTransport", FieldType::String, 100);
    cdsSociete = named(std::move(societe), "cdsSociete");

    // The orders' columns, as the server describes the select (it lists no order): tells at start-up when the
    // database cannot be reached.
    if (db_) {
        try {
            DbOperation op(*db_, false, fb::ReadCommittedRead);
            defineFieldsFrom(*cdsLivraisons20131, *op.prepare(QString::fromUtf8(kOrdersSelect)));
            op.commit();
        } catch (const std::exception &e) {
            platform::ShowError(QStringLiteral("Impossible de récupérer les données, erreur: ") +
                                platform::errorText(e));
        }
    }
    // defineFieldsFrom opens the set only on success, so an inactive set here means either no
    // database or a failed query.
    if (!cdsLivraisons20131->isActive()) {
        // no columns read: the order number alone, so that the module stays usable
        if (cdsLivraisons20131->fieldCount() == 0)
            cdsLivraisons20131->addField(QStringLiteral("S_ID"), FieldType::LargeInt);
        cdsLivraisons20131->open();
    }
    // Puts a single empty record into the variables set, so [variables.*] placeholders have a
    // record before any Prepare call.
    SetVariables({});
}

// Throws when no database is open. Parameters are bound by name from the map, so keys must match
// the :name markers in the SQL, e.g. "tNom" for SqlUnTransporteur. The fields are redefined from
// the executed query before filling, so they always follow the last query.
void TdmPrint::loadQuery(RecordSet &set, const QString &sql, const QVariantMap &params)
{
    if (!db_)
        throw platform::Error(QStringLiteral("Aucune base de données n'est ouverte"));
    DbOperation op(*db_, false, fb::ReadCommittedRead);
    auto query = op.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        query->setParam(it.key(), it.value());
    query->execute();
    defineFieldsFrom(set, *query);
    FillFromQuery(set, *query);
    op.commit();
}

// Only a carrier of that name marked FAVORI = 'oui' can be found.
void TdmPrint::SelectTransporteur(const QString &nom)
{
    loadQuery(*cdsTransporteurs, SqlUnTransporteur, {{QStringLiteral("tNom"), nom}});
}

void TdmPrint::SelectTransporteurId(int id)
{
    // Looks up by ID with no category or favourite filter.
    loadQuery(*cdsTransporteurs, QStringLiteral("Select * from ENTREPRISES where ID =:sID"),
              {{QStringLiteral("sID"), id}});
}

void TdmPrint::SelectTransporteurParNom(const QString &nom)
{
    // Looks up by name in the carriers category, without the favourite filter of SqlTransporteurs.
    loadQuery(*cdsTransporteurs,
              QStringLiteral("select * from ENTREPRISES E join entreprises_categories C on E.ID = C.ID_ENTREPRISES "
                             "where C.categories = 'Transporteurs' and NOM =:tNom"),
              {{QStringLiteral("tNom"), nom}});
}

void TdmPrint::SelectSite(int addressId)
{
    if (!db_)
        throw platform::Error(QStringLiteral("Aucune base de données n'est ouverte"));
    // The site is found in two steps: the address ID gives an ID_COURANT code, and the site set is
    // then filtered on that code. When no row matches, the site set is left emptied.
    QString code;
    {
        // The scoped block commits this operation before the site set runs its own filter.
        DbOperation op(*db_, false, fb::ReadCommittedRead);
        auto query = op.prepare(QStringLiteral(
            "select C.ID_COURANT from ENTREPRISES E join entreprises_adresses A on E.ID = A.ID_ENTREPRISES join "
            "entreprises_categories C on E.ID = C.ID_ENTREPRISES where A.ID =:ID"));
        query->setInteger(QStringLiteral("ID"), addressId);
        query->execute();
        if (query->fetch())
            code = query->asString(QStringLiteral("ID_COURANT"));
        op.commit();
    }
    if (!CDSEntreprisesSite->isActive())
        CDSEntreprisesSite->open();
    // Emptying first means a failed lookup leaves no site from an earlier call behind.
    CDSEntreprisesSite->emptyDataSet();
    if (!code.isEmpty())
        CDSEntreprisesSite->FiltreEntreprises(code, TTypeSqlEntreprises::fSelectByComptes);
}

void TdmPrint::SetOrders(const RecordSet &orders)
{
    // Copies the field definitions (name, type, size, display format) and then every row of the
    // caller's set, so the layouts see the caller's columns. Values are assigned by index, in the
    // order the fields were added above.
    RecordSet &to = *cdsLivraisons20131;
    to.close();
    to.clearFields();
    for (const auto &from : orders.fields())
        to.addField(from->name(), from->type(), from->size()).setDisplayFormat(from->displayFormat());
    to.open();
    to.disableControls();
    for (int row = 0; row < orders.rowCount(); ++row) {
        to.append();
        for (int column = 0; column < orders.fieldCount(); ++column)
            to.field(column).setValue(orders.valueAt(row, column));
        to.post();
    }
    to.enableControls();
    // Leaves the first row current, which is the row PrepareOrdreFret, PrepareEtiquette and
    // setBarcode read.
    to.first();
}

void TdmPrint::SelectPalettes(const QString &sql, const QVariantMap &params)
{
    loadQuery(*cdsPalettes, sql, params);
    // The date format is set after loading because loadQuery rebuilt the fields.
    if (auto *date = cdsPalettes->findField(QStringLiteral("S_DATE_ENLEVEMENT")))
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

void TdmPrint::SelectPartenaire(qint64 partnerId)
{
    // PrepareEtiquette passes partnerOf's result here, so a missing partner is stored as 0.
    cdsLivraisonsBis->close();
    cdsLivraisonsBis->open();
    cdsLivraisonsBis->append();
    cdsLivraisonsBis->field(QStringLiteral("S_IDPartenaire")).setAsInt64(partnerId);
    cdsLivraisonsBis->post();
}

void TdmPrint::SelectSociete()
{
    cdsSociete->close();
    cdsSociete->open();
    cdsSociete->append();
    // The logo comes from the site's current record, so SelectSite must run first; with no site
    // record, LOGO is not assigned. The licence is read only when a database is open.
    if (CDSEntreprisesSite->isActive() && !CDSEntreprisesSite->isEmpty())
        cdsSociete->field(QStringLiteral("LOGO")).setAsBytes(CDSEntreprisesSite->field("LOGO").asBytes());
    if (db_)
        cdsSociete->field(QStringLiteral("LicTransport")).setAsString(ReadCompanyParameter(*db_, "LicTransport"));
    cdsSociete->post();
}

void TdmPrint::SetVariables(const QVariantMap &values)
{
    cdsStaticPrint->close();
    cdsStaticPrint->open();
    cdsStaticPrint->append();
    // Each key is looked up with field(), so keys should be names declared in variablesRecord.
    // Fields missing from the map are not assigned in the new record.
    for (auto it = values.begin(); it != values.end(); ++it)
        cdsStaticPrint->field(it.key()).setValue(it.value());
    cdsStaticPrint->post();
}

// Builds the footer summary for the courier order: it counts the carrier's orders at the site with
// status Prete, Commandee or CdeTCP and sums their weight. Count(C_POIDS) counts only orders that
// have a weight. Example: orders of 200, 300 and 500 kg give "3 livraison(s), 1000 kg,". No
// matching order gives "0 livraison(s),  kg," because Sum is null.
QString TdmPrint::PiedMessagerie(const QString &carrier, int siteId)
{
    if (!db_)
        throw platform::Error(QStringLiteral("Aucune base de données n'est ouverte"));
    DbOperation op(*db_, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral("select Count(C_POIDS) as nbEnlev,Sum(C_POIDS) as pdEnlev from "
                                           "LIVRAISONS0 where(T_NOM =:sTrans and S_ID_SITE =:sIDSite and (S_SUIVI "
                                           "=:sPrete or S_SUIVI= :sCommandee or S_SUIVI= :sCdeTCP))"));
    query->setString(QStringLiteral("sTrans"), carrier);
    query->setInteger(QStringLiteral("sIDSite"), siteId);
    query->setString(QStringLiteral("sPrete"), OrderStatus::Prete);
    query->setString(QStringLiteral("sCommandee"), OrderStatus::Commandee);
    query->setString(QStringLiteral("sCdeTCP"), OrderStatus::CdeTCP);
    query->execute();
    QString count = QStringLiteral("0");
    QString weight;
    if (query->fetch()) {
        // The aliases nbEnlev and pdEnlev are read back in upper case.
        count = QString::number(query->asInteger(QStringLiteral("NBENLEV")));
        if (!query->isNull(QStringLiteral("PDENLEV")))
            weight = query->value(QStringLiteral("PDENLEV")).toString();
    }
    op.commit();
    return count + QStringLiteral(" livraison(s), ") + weight + QStringLiteral(" kg,");
}

void TdmPrint::PrepareOrdreFret(const RecordSet &order, int siteId, const QString &login, bool withTitle)
{
    // The order of calls matters: SetOrders leaves the first order current, and its T_NOM picks
    // the carrier. withTitle false leaves TITRE empty, and the login fills both the footer and the
    // emitter.
    SelectSite(siteId);
    SetOrders(order);
    SelectTransporteur(cdsLivraisons20131->field("T_NOM").asString());
    SetVariables({{QStringLiteral("TITRE"), withTitle ? QStringLiteral("Ordre de transport") : QString()},
                  {QStringLiteral("PIED_DE_PAGE"), login},
                  {QStringLiteral("L_EMETTEUR"), login},
                  {QStringLiteral("L_DATE_JOUR"), QDate::currentDate()}});
}

void TdmPrint::PrepareEtiquette(const RecordSet &order, int siteId)
{
    // Runs the same site, orders and carrier steps as the charter order, plus the partner of the
    // first order for the "partner" source. No variables are set.
    SelectSite(siteId);
    SetOrders(order);
    SelectTransporteur(cdsLivraisons20131->field("T_NOM").asString());
    SelectPartenaire(partnerOf(*cdsLivraisons20131));
}

qint64 TdmPrint::partnerOf(const RecordSet &order) const
{
    // an order loaded whole carries its partner's number, read with it
    if (const platform::Field *partner = order.findField(QStringLiteral("S_ID_PARTENAIRE")))
        return partner->isNull() ? 0 : partner->asInt64();
    // When the column is absent, the partner is looked up from the order's S_ID; with no database
    // the result is 0.
    return db_ ? GetPartnerID(*db_, order.field("S_ID").asInt64()) : 0;
}

void TdmPrint::PrepareCMR(const RecordSet &order, int siteId)
{
    // The CMR needs the label's sets plus the "societe" record. SelectSociete runs last because it
    // takes the logo from the site that PrepareEtiquette selected.
    PrepareEtiquette(order, siteId);
    SelectSociete();
}

// Selects the main carrier: the 'Transporteurs' enterprise marked FAVORI = 'Principal'.
const QString TdmPrint::SqlTransporteurPrincipal = QStringLiteral(
    "select E.ID,E.COMPTE_EXTERNE,E.SIRET,E.NOM,E.CODE_POSTAL,E.RUE_1,E.RUE_2,E.VILLE,E.PAYS,E.TELEPHONE,E.TELECOPIE,"
    "E_MAIL,E.COMMENT,E.LOGO,E.RUE_1,E.RUE_2,E.SITE_WEB from ENTREPRISES E Join entreprises_categories C on E.id = "
    "C.id_entreprises Where E.favori = 'Principal' and  C.categories= 'Transporteurs'");

void TdmPrint::PrepareCMRPrincipal(const RecordSet &order)
{
    // Unlike PrepareCMR, this does not reload the site and partner sets, and the company logo
    // comes from the main carrier. The database check comes first because fillSocieteFromPrincipal
    // reads a company parameter.
    if (!db_)
        throw platform::Error(QStringLiteral("Aucune base de données n'est ouverte"));
    loadQuery(*cdsTransporteurs, SqlTransporteurPrincipal, {});
    SetOrders(order);
    fillSocieteFromPrincipal();
}

void TdmPrint::fillSocieteFromPrincipal()
{
    cdsSociete->close();
    cdsSociete->open();
    cdsSociete->append();
    // LOGO is checked because the query's columns decide the set's fields; with no carrier row it
    // is not assigned. The licence is cut to the 100 characters of its field.
    if (!cdsTransporteurs->isEmpty() && cdsTransporteurs->findField(QStringLiteral("LOGO")))
        cdsSociete->field(QStringLiteral("LOGO")).setAsBytes(cdsTransporteurs->field(QStringLiteral("LOGO")).asBytes());
    cdsSociete->field(QStringLiteral("LicTransport")).setAsString(ReadCompanyParameter(*db_, "LicTransport").left(100));
    cdsSociete->post();
}

void TdmPrint::PrepareMessagerie(const RecordSet &orders, const QString &carrier, int siteId, const QString &login,
                                 bool waybill, const QDate &day)
{
    // The carrier is chosen here by name rather than from the orders. The waybill gets "Bordereau
    // de transport"; the order gets "Ordre de transport" plus the PiedMessagerie summary as its
    // footer.
    SelectTransporteur(carrier);
    QVariantMap variables{
        {QStringLiteral("L_DATE_JOUR"), day},
        {QStringLiteral("L_EMETTEUR"), login},
        {QStringLiteral("TITRE"), waybill ? QStringLiteral("Bordereau de transport") : QStringLiteral("Ordre de transport")}};
    if (!waybill)
        variables.insert(QStringLiteral("PIED_DE_PAGE"), PiedMessagerie(carrier, siteId));
    SetVariables(variables);
    SetOrders(orders);
}

void TdmPrint::bindSources(rp::Report &report)
{
    // Clearing destroys the sources given to any earlier report, and the report holds only raw
    // pointers into sources_. A report must therefore not be used after the next bindSources call
    // or after this object is gone.
    sources_.clear();
    const std::pair<const char *, RecordSet *> sets[] = {
        {"orders", cdsLivraisons20131}, {"carrier", cdsTransporteurs}, {"site", CDSEntreprisesSite},
        {"pallets", cdsPalettes},       {"variables", cdsStaticPrint}, {"partner", cdsLivraisonsBis},
        {"societe", cdsSociete}};
    for (const auto &[name, set] : sets) {
        // Opening inactive sets, such as those closed by CloseAll, gives every source an open set
        // to read.
        if (!set->isActive())
            set->open();
        sources_.push_back(std::make_unique<rp::RecordSetSource>(*set));
        report.setDataSource(QString::fromLatin1(name), sources_.back().get());
    }
}

void TdmPrint::setBarcode(rp::Report &report)
{
    // Uses the current orders record, and an empty set gives an empty text. Only a layout with an
    // object named BarCode1, the label, receives the number.
    const QString id =
        cdsLivraisons20131->isEmpty() ? QString() : QString::number(cdsLivraisons20131->field("S_ID").asInt64());
    if (auto *code = report.find<rp::BarcodeObject>(QStringLiteral("BarCode1")))
        code->text = id;
}

std::unique_ptr<rp::Report> TdmPrint::BuildReport(PrintDocument document, const CmrOptions &cmr)
{
    auto report = std::make_unique<rp::Report>();
    // Paired documents share a layout and differ by one flag taken from the enum. CMR and
    // CMRPartenaire use the pickup sender and CMRClient the client sender; only CMRPartenaire sets
    // partnerFormat.
    switch (document) {
    case PrintDocument::OrdreMessagerie:
    case PrintDocument::BordereauMessagerie:
        printing::LayoutMessagerie(*report, document == PrintDocument::OrdreMessagerie);
        break;
    case PrintDocument::OrdreFret:
    case PrintDocument::OrdreFretTete:
        printing::LayoutOrdreFret(*report, document == PrintDocument::OrdreFretTete);
        break;
    case PrintDocument::Europalettes:
        printing::LayoutEuropalettes(*report);
        break;
    case PrintDocument::EtiquetteDemiA4:
    case PrintDocument::EtiquetteA4:
        printing::LayoutEtiquette(*report, document == PrintDocument::EtiquetteA4);
        break;
    case PrintDocument::CMR:
    case PrintDocument::CMRClient:
    case PrintDocument::CMRPartenaire:
        printing::LayoutCMR(*report,
                            document == PrintDocument::CMRClient ? printing::CmrSender::Client
                                                                 : printing::CmrSender::Pickup,
                            document == PrintDocument::CMRPartenaire, cmr);
        break;
    }
    // Binding comes after the layout is built. setBarcode needs the layout's BarCode1 and the
    // orders set.
    bindSources(*report);
    setBarcode(*report);
    return report;
}

void TdmPrint::ExportPdf(PrintDocument document, const QString &path, const CmrOptions &cmr)
{
    // The report is built and released within this call, so the sources it uses stay valid for the
    // whole export.
    auto report = BuildReport(document, cmr);
    rp::exportPdf(*report, path);
}

void TdmPrint::CloseAll()
{
    // cdsStaticPrint and cdsRamasses are not closed here; bindSources reopens the others on the
    // next build.
    for (RecordSet *set : {cdsLivraisons20131, cdsTransporteurs, static_cast<RecordSet *>(CDSEntreprisesSite),
                           cdsPalettes, cdsLivraisonsBis, cdsSociete})
        set->close();
}

bool MarkOrderedIfReady(RecordSet &orders)
{
    // Only the current record counts: a Prete record becomes Commandee and the result of post is
    // returned. An empty set or any other status returns false without editing.
    if (orders.isEmpty() || orders.field(QStringLiteral("S_SUIVI")).asString() != OrderStatus::Prete)
        return false;
    orders.edit();
    orders.field(QStringLiteral("S_SUIVI")).setAsString(OrderStatus::Commandee);
    return orders.post();
}

namespace {
// Gives the text name of each PrintDocument value that BuildReport handles, one name per value.
// PrintDocumentNames returns them in this order.
const std::pair<const char *, PrintDocument> kNames[] = {
    {"ordre-messagerie", PrintDocument::OrdreMessagerie},
    {"bordereau-messagerie", PrintDocument::BordereauMessagerie},
    {"ordre-affretement", PrintDocument::OrdreFret},
    {"ordre-affretement-entete", PrintDocument::OrdreFretTete},
    {"etiquette-demi-a4", PrintDocument::EtiquetteDemiA4},
    {"etiquette-a4", PrintDocument::EtiquetteA4},
    {"cmr", PrintDocument::CMR},
    {"cmr-client", PrintDocument::CMRClient},
    {"cmr-partenaire", PrintDocument::CMRPartenaire},
    {"europalettes", PrintDocument::Europalettes},
};
} // namespace

bool PrintDocumentFromName(const QString &name, PrintDocument &document)
{
    // The comparison is exact and case-sensitive. On no match, document is left unchanged and
    // false is returned.
    for (const auto &[text, value] : kNames)
        if (name == QLatin1String(text)) {
            document = value;
            return true;
        }
    return false;
}

QStringList PrintDocumentNames()
{
    QStringList names;
    for (const auto &entry : kNames)
        names << QString::fromLatin1(entry.first);
    return names;
}
