/*
 * Describes the LIVRAISONS0 record from kFields, loads select results into the store, and writes
 * the current order back. Loading goes loadSelect → fillFrom (or reloadRow for one row) →
 * adjustRow. adjustRow clears non-positive prices, cuts dates to their day, computes the margin,
 * repairs euro signs in the editing store and fills the payer's P_ fields. Writing goes beforePost
 * → postOrder → writeOrder → bindOrder, then afterOrderWrite, all in one transaction. loadedTimes_
 * links the two paths: times of day dropped at load are bound again at save when the day is
 * unchanged. payerMemo is per thread and is emptied at each load.
 */
#include "deliveries/TcdsLivraisonsBase.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "deliveries/LivraisonsNature.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/money/Currency.h"

#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

using platform::Currency;
using platform::Field;
using platform::FieldType;

namespace
{

// Where a field lives: a column written by both stores, a column written by the editing store only (read
// by both), a column of the editing store only, a column both read and neither writes (another module's), or a
// field of the store alone.
enum class Kind { Column, EditWrites, EditOnly, ReadOnly, StoreOnly };

// size is the text length of a string field and 0 for other types; kind decides how orderTable
// sets the column's write mode.
struct FieldDef {
    const char *name;
    FieldType type;
    int size;
    Kind kind;
};

constexpr FieldType I = FieldType::Integer, S = FieldType::String, F = FieldType::Float, M = FieldType::Currency,
                    D = FieldType::DateTime, Memo = FieldType::Memo;

// The record, in its order; the invoice columns sit after S_ID_ETAPE.
const FieldDef kFields[] = {
    {"R_ID", I, 0, Kind::Column},
    {"R_ID_COURANT", S, 20, Kind::Column},
    {"R_TYPE", S, 15, Kind::Column},
    {"R_NOM", S, 30, Kind::Column},
    {"R_RUE_1", S, 40, Kind::Column},
    {"R_RUE_2", S, 40, Kind::Column},
    {"R_CODE_POSTAL", S, 10, Kind::Column},
    {"R_VILLE", S, 60, Kind::Column},
    {"R_PAYS", S, 30, Kind::Column},
    {"R_TELEPHONE", S, 20, Kind::Column},
    {"R_TELECOPIE", S, 20, Kind::Column},
    {"R_EMAIL", S, 40, Kind::Column},
    {"R_HORAIRES", S, 80, Kind::Column},
    {"R_INFOS_1", S, 80, Kind::Column},
    {"R_INFOS_2", S, 80, Kind::Column},
    {"L_TYPE", S, 15, Kind::Column},
    {"L_ID", I, 0, Kind::Column},
    {"L_ID_COURANT", S, 20, Kind::Column},
    {"L_NOM", S, 30, Kind::Column},
    {"L_RUE_1", S, 40, Kind::Column},
    {"L_RUE_2", S, 40, Kind::Column},
    {"L_CODE_POSTAL", S, 10, Kind::Column},
    {"L_VILLE", S, 60, Kind::Column},
    {"L_PAYS", S, 30, Kind::Column},
    {"L_TELEPHONE", S, 20, Kind::Column},
    {"L_TELECOPIE", S, 20, Kind::Column},
    {"L_EMAIL", S, 40, Kind::Column},
    {"L_HORAIRES", S, 80, Kind::Column},
    {"L_INFOS_1", S, 80, Kind::Column},
    {"L_INFOS_2", S, 80, Kind::Column},
    {"C_DATE_PRET", S, 80, Kind::Column},
    {"C_DATE_LIVRAISON", S, 80, Kind::Column},
    {"C_NOMBRE_COLIS", I, 0, Kind::Column},
    {"C_COLIS_PAL", S, 30, Kind::EditWrites},
    {"C_POIDS", I, 0, Kind::Column},
    {"C_LINEAIRE", F, 0, Kind::Column},
    {"C_DIMENSION", S, 80, Kind::Column},
    {"C_NATURE", S, 30, Kind::Column},
    {"C_PRIX_CONVENU", M, 0, Kind::Column},
    {"C_MONNAIE_CONVENU", S, 3, Kind::Column},
    {"C_PRIX_CONVENU_DETAIL", S, 120, Kind::Column},
    {"C_PRIX_FACTURE", M, 0, Kind::Column},
    {"C_MONNAIE_FACTURE", S, 3, Kind::Column},
    {"C_PORT_AVANCE", M, 0, Kind::Column},
    {"C_MONNAIE_PORT_AVANCE", S, 3, Kind::Column},
    {"C_PORT_AVANCE_DETAIL", S, 120, Kind::Column},
    {"C_PRIX_LOCAL", M, 0, Kind::Column},
    {"C_MONNAIE_LOCALE", S, 3, Kind::Column},
    {"C_VALEUR", M, 0, Kind::Column},
    {"C_MONNAIE_VALEUR", S, 3, Kind::Column},
    {"C_PAYEUR", I, 0, Kind::Column},
    {"C_REMBOURSEMENT", M, 0, Kind::Column},
    {"C_MONNAIE_REMBOURSEMENT", S, 3, Kind::Column},
    {"C_EUROP_CHARG", I, 0, Kind::Column},
    {"C_EUROP_RENDU", I, 0, Kind::Column},
    {"C_COMMENTAIRE", S, 80, Kind::Column},
    {"C_MARGE", M, 0, Kind::StoreOnly},
    {"T_ID", I, 0, Kind::Column},
    {"T_NOM", S, 30, Kind::Column},
    {"T_ID_AFFRETE", I, 0, Kind::Column},
    {"T_NOM_AFFRETE", S, 20, Kind::Column},
    {"T_NUMERO_RECEPICE", S, 20, Kind::Column},
    {"T_TELECOPIE", S, 20, Kind::Column},
    {"T_TYPE", S, 20, Kind::Column},
    {"T_NATURE", S, 20, Kind::Column},
    {"S_ID", I, 0, Kind::Column},
    {"S_ID_LOCAL", S, 15, Kind::Column},
    {"S_ID_COMPTE", S, 20, Kind::Column},
    {"S_ID_COMPTE_TYPE", S, 15, Kind::Column},
    {"S_ID_SITE", I, 0, Kind::Column},
    {"S_ID_PREPARATEUR", I, 0, Kind::Column},
    {"S_NOM_PREPARATEUR", S, 10, Kind::Column},
    {"S_ID_EMETTEUR", I, 0, Kind::Column},
    {"S_NOM_EMETTEUR", S, 20, Kind::Column},
    {"S_DATE_CREATION", D, 0, Kind::Column},
    {"S_DATE_ENLEVEMENT", D, 0, Kind::Column},
    {"S_DATE_LIVRAISON", D, 0, Kind::Column},
    {"S_COMMENTAIRE_INTERNE", Memo, 0, Kind::Column},
    {"S_SUIVI", S, 10, Kind::Column},
    {"S_CA", M, 0, Kind::Column},
    {"S_MONNAIE_CA", S, 10, Kind::Column},
    {"S_ETAPE", S, 3, Kind::Column},
    {"S_ID_ETAPE", I, 0, Kind::Column},
    {"S_ID_PARTENAIRE", I, 0, Kind::ReadOnly}, // the partner's number, written by the transmission
    {"S_REF_CLIENT", S, 20, Kind::EditOnly},
    {"S_FACTURE_DATE", D, 0, Kind::EditOnly},
    {"S_FACTURE_NUM", I, 0, Kind::EditOnly},
    {"P_TYPE", S, 15, Kind::Column},
    {"P_ID", I, 0, Kind::Column},
    {"P_ID_COURANT", S, 20, Kind::Column},
    {"P_NOM", S, 30, Kind::StoreOnly},
    {"P_RUE_1", S, 40, Kind::StoreOnly},
    {"P_RUE_2", S, 40, Kind::StoreOnly},
    {"P_CODE_POSTAL", S, 10, Kind::StoreOnly},
    {"P_VILLE", S, 60, Kind::StoreOnly},
    {"P_PAYS", S, 30, Kind::StoreOnly},
};

// The table of one of the two stores: its record, what it reads and what it writes.
StoreTable orderTable(bool edit)
{
    // The columns start empty and are appended in kFields order, so the record's field order is
    // the array's order.
    StoreTable table{QStringLiteral("LIVRAISONS0"), QStringLiteral("S_ID"), {}, QStringLiteral("LIVRAISONS")};
    for (const FieldDef &def : kFields) {
        // The list store skips the EditOnly fields altogether, so its record lacks the three
        // invoice fields, not just their writing.
        if (def.kind == Kind::EditOnly && !edit)
            continue;
        // For example, C_COLIS_PAL (EditWrites) is Always in the editing store and Never in the
        // list store. S_ID_PARTENAIRE is Never in both, and the StoreOnly fields C_MARGE and
        // P_NOM…P_PAYS are Local in both.
        StoreColumn::Write write = StoreColumn::Always;
        if (def.kind == Kind::StoreOnly)
            write = StoreColumn::Local;
        else if ((def.kind == Kind::EditWrites && !edit) || def.kind == Kind::ReadOnly)
            write = StoreColumn::Never;
        table.columns.push_back({QLatin1String(def.name), def.type, def.size, write});
    }
    return table;
}

// Prices that load only when positive.
const char *const kPositiveOnly[] = {"C_PRIX_FACTURE", "C_PORT_AVANCE", "S_CA"};
// Dates that load as their day.
const char *const kDays[] = {"S_DATE_CREATION", "S_DATE_ENLEVEMENT", "S_DATE_LIVRAISON", "S_FACTURE_DATE"};
// Each of these gets the "#.00" display format in applyDisplayFormats.
const char *const kFormatted[] = {"C_PORT_AVANCE", "C_PRIX_FACTURE", "C_PRIX_CONVENU", "C_MARGE", "S_CA"};

// Prepared once per load in fillFrom or reloadRow, only when the select has no PAYER$FOUND column.
// lookUpPayer then runs it once for each distinct P_ID and reads the kPayerColumns values by name.
const char *const kPayerSql =
    "select C.ID_COURANT ,C.CATEGORIES, E.NOM, E.RUE_1, E.RUE_2, E.CODE_POSTAL, E.VILLE, E.PAYS from "
    "entreprises_categories C join  Entreprises E on E.ID = C.id_entreprises where c.id_entreprises=:sID";

// The payer's columns; each fills the order's field P_ + its name.
const char *const kPayerColumns[] = {"ID_COURANT", "NOM", "RUE_1", "RUE_2", "CODE_POSTAL", "VILLE", "PAYS"};

// The payer's columns read with each order's row by the filters' select (selectColumns): PAYER$FOUND when the
// company has a category row, then PAYER$ + each of kPayerColumns, from the row kPayerSql would find first. A row
// read by `select *` has none of them, and its payer is looked up by kPayerSql.
const QString kPayerInRow = QStringLiteral("PAYER$");
// The presence of this column in a select (columnIndex >= 0) is what tells fillFrom, reloadRow and
// lookUpPayer that the payer came with the row.
const QString kPayerFound = QStringLiteral("PAYER$FOUND");

// Builds one correlated subquery per value, for example "(select first 1 E.NOM from … where
// C.ID_ENTREPRISES = L.P_ID) as PAYER$NOM". ID_COURANT is taken from C and the rest from E, as
// kPayerSql does. The found column selects 1, so it is null when the company has no category row.
QString payerInRowColumns()
{
    // The trailing parenthesis closes each subquery. L is the alias that OrderSelect gives
    // LIVRAISONS0.
    const QString from = QStringLiteral(" from ENTREPRISES_CATEGORIES C join ENTREPRISES E on E.ID = C.ID_ENTREPRISES "
                                        "where C.ID_ENTREPRISES = L.P_ID)");
    QStringList columns{QStringLiteral("(select first 1 1") + from + QStringLiteral(" as ") + kPayerFound};
    for (const char *column : kPayerColumns) {
        const QString name = QLatin1String(column);
        const QString source = (name == QLatin1String("ID_COURANT") ? QStringLiteral("C.") : QStringLiteral("E.")) + name;
        columns << QStringLiteral("(select first 1 ") + source + from + QStringLiteral(" as ") + kPayerInRow + name;
    }
    return columns.join(QStringLiteral(", "));
}

// The payers found during one load, by company identifier (emptied as each load starts).
using PayerMemo = QHash<int, std::optional<QStringList>>;
// An entry holding nullopt records a company with no category row, so that company is not queried
// again during the same load. Being thread_local, each thread has its own memo.
PayerMemo &payerMemo()
{
    thread_local PayerMemo memo;
    return memo;
}

// A null value, an invalid date-time and platform::ZeroDate all count as no date.
bool isEmptyDate(const Field &f)
{
    return f.isNull() || !f.asDateTime().isValid() || f.asDate() == platform::ZeroDate;
}

// Does nothing when the statement lacks the parameter, so one binder serves write statements that
// omit the column.
void bindDateOrNull(fb::Statement &statement, const QString &param, const Field &f)
{
    if (!statement.hasParam(param))
        return;
    if (isEmptyDate(f))
        statement.setNull(param);
    else
        statement.setDateTime(param, f.asDateTime());
}

} // namespace

QString RepairEuro(const QString &text)
{
    QString repaired = text;
    repaired.replace(QChar(0x80), QChar(0x20AC));
    return repaired;
}

QDateTime PeriodStart(const QDate &debut)
{
    return debut.startOfDay();
}
// The bound is exclusive: for fin on day D it is the start of D+1, so any time during D still
// falls before it.
QDateTime PeriodEnd(const QDate &fin)
{
    return fin.addDays(1).startOfDay();
}

TcdsLivraisonsBase::TcdsLivraisonsBase(Columns columns, QObject *owner) : TStore(owner), columns_(columns)
{
    defineColumns(orderTable(columns == Columns::Edit));
    applyDisplayFormats();
    // ensureActive sets skipOpenLoad_ so that it can open the record set without running
    // loadOnOpen.
    afterOpen = [this](RecordSet &) {
        if (!skipOpenLoad_)
            loadOnOpen();
    };
    beforePost = [this](RecordSet &) { postOrder(); };
}

void TcdsLivraisonsBase::applyDisplayFormats()
{
    for (const char *name : kFormatted)
        field(name).setDisplayFormat(QStringLiteral("#.00"));
}

// Memo columns go through InlineTextColumns; the others are read as "L." + name. D_ID, D_SURNOM
// and the payer subqueries are appended after the table's columns.
QString TcdsLivraisonsBase::selectColumns() const
{
    QStringList names;
    for (const QString &name : table().selectedColumns())
        names << (field(name).type() == FieldType::Memo ? InlineTextColumns(QStringLiteral("L.") + name, name)
                                                        : QStringLiteral("L.") + name);
    names << QStringLiteral("L.D_ID") << QStringLiteral("L.D_SURNOM") << payerInRowColumns();
    return names.join(QStringLiteral(", "));
}

void TcdsLivraisonsBase::ensureActive()
{
    if (isActive())
        return;
    skipOpenLoad_ = true;
    // The guard clears the flag even when open throws, so later opens load again.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{skipOpenLoad_};
    open();
}

// With no database it returns without touching the store. An empty SQL text empties the store
// without querying. The store's own prefix, when set, takes precedence over failurePrefix.
// fillFrom reports its own errors, so this catch sees failures of prepare, execute and commit.
void TcdsLivraisonsBase::loadSelect(const QString &sql, const Binder &bind, const QString &failurePrefix)
{
    if (!fUIBDatabase)
        return;
    ensureActive();
    if (sql.trimmed().isEmpty()) {
        emptyDataSet();
        return;
    }
    try {
        DbOperation op(*fUIBDatabase, fUIBdbConnected, fb::ReadCommittedRead);
        auto query = op.prepare(sql);
        if (bind)
            bind(*query);
        query->execute();
        // The same transaction serves as the payer lookup, so the payer queries see the same data
        // as the select.
        fillFrom(*query, &op.transaction());
        op.commit();
    } catch (const std::exception &e) {
        platform::ShowError((loadFailurePrefix_.isEmpty() ? failurePrefix : loadFailurePrefix_) +
                            platform::errorText(e));
    }
}

// Rows are replaced wholesale, so the kept times are dropped with them. On an error, a row still
// being edited is cancelled and the rows already ended stay. first() runs in both cases.
void TcdsLivraisonsBase::fillFrom(fb::Statement &query, fb::Transaction *lookup)
{
    Quiet quiet(*this);
    disableControls();
    // Re-enables controls on every exit, including the error path.
    struct Enable {
        RecordSet &set;
        ~Enable() { set.enableControls(); }
    } enable{*this};
    emptyDataSet();
    loadedTimes_.clear();
    try {
        const std::vector<LoadedColumn> columns = loadedColumns(query);
        std::unique_ptr<fb::Statement> payer;
        // Only a select without the payer subqueries (such as select *) needs the separate payer
        // statement, and only when a lookup transaction is given.
        if (lookup && query.columnIndex(kPayerFound) < 0) {
            payer = std::make_unique<fb::Statement>(*lookup);
            payer->prepare(kPayerSql);
        }
        // Clearing here keeps a payer changed since the previous load from being served stale.
        payerMemo().clear();
        BulkLoad load(*this);
        QString scratch;
        while (query.fetch()) {
            load.beginRow();
            loadColumns(load, query, columns, scratch);
            adjustRow(query, payer.get());
            load.endRow();
        }
        load.finish();
        query.close();
    } catch (const std::exception &e) {
        if (isEditing())
            cancel();
        platform::ShowError((loadFailurePrefix_.isEmpty() ? QStringLiteral("Erreur :") : loadFailurePrefix_) +
                            platform::errorText(e));
    }
    first();
}

// Unlike fillFrom, it catches nothing: errors reach the caller. With no row, the store is left
// untouched.
bool TcdsLivraisonsBase::reloadRow(fb::Statement &query, fb::Transaction &lookup, int row)
{
    if (!query.fetch())
        return false;
    Quiet quiet(*this);
    const std::vector<LoadedColumn> columns = loadedColumns(query);
    std::optional<fb::Statement> payer;
    if (query.columnIndex(kPayerFound) < 0) {
        payer.emplace(lookup);
        payer->prepare(kPayerSql);
    }
    payerMemo().clear();
    BulkLoad load(*this);
    QString scratch;
    load.beginRow();
    loadColumns(load, query, columns, scratch);
    // rememberTimes only adds entries and never removes them, so without this erase a reloaded
    // order whose dates are now all at midnight would keep its old times.
    loadedTimes_.erase(query.asInt64(QStringLiteral("S_ID")));
    adjustRow(query, payer ? &*payer : nullptr);
    load.endRowReplacing(row);
    load.finish();
    query.close();
    return true;
}

// rememberTimes runs before the dates are cut to their day; the reverse order would keep only
// midnights.
void TcdsLivraisonsBase::adjustRow(const fb::Statement &row, fb::Statement *payer)
{
    // For example, a C_PRIX_FACTURE of 0 loads as null.
    for (const char *name : kPositiveOnly) {
        Field &f = field(name);
        if (!f.isNull() && f.asCurrency() <= Currency())
            f.clear();
    }
    if (!field("S_ID").isNull())
        rememberTimes(field("S_ID").asInt64());
    for (const char *name : kDays)
        if (Field *f = findField(name); f && !f->isNull())
            f->setAsDateTime(f->asDate().startOfDay());
    const Currency port = field("C_PORT_AVANCE").asCurrency();
    const Currency convenu = field("C_PRIX_CONVENU").asCurrency();
    if (port > Currency() && convenu > Currency())
        field("C_MARGE").setAsCurrency((port / convenu - Currency::fromUnits(1)) * 100);
    if (columns_ == Columns::Edit) {
        for (const char *name : {"C_MONNAIE_CONVENU", "C_PRIX_CONVENU_DETAIL"})
            if (!field(name).isNull())
                field(name).setAsString(RepairEuro(field(name).asString()));
    }
    if (!field("P_ID").isNull())
        lookUpPayer(row, payer);
}

// The slots follow kDays order, hence four. An entry is stored only when at least one date has a
// time other than midnight. For example, S_DATE_CREATION at 14:30 yields an entry, while
// all-midnight dates yield none.
void TcdsLivraisonsBase::rememberTimes(qint64 sId)
{
    std::array<QDateTime, 4> times;
    bool anyTime = false;
    for (std::size_t i = 0; i < std::size(kDays); ++i) {
        const Field *f = findField(kDays[i]);
        if (!f || f->isNull())
            continue;
        times[i] = f->asDateTime();
        anyTime = anyTime || times[i].time() != QTime(0, 0);
    }
    if (anyTime)
        loadedTimes_[sId] = times;
}

// bindOrder calls this last, so it overrides the midnight values already bound. A date still equal
// to its loaded day's start goes back with its loaded time. For example, a date loaded at 14:30 on
// day D and shown as D 00:00 is written as D 14:30, while a date moved to D+1 is written as D+1
// 00:00.
void TcdsLivraisonsBase::bindKeptTimes(fb::Statement &statement) const
{
    const Field *id = findField("S_ID");
    if (!id || id->isNull())
        return;
    const auto kept = loadedTimes_.find(id->asInt64());
    if (kept == loadedTimes_.end())
        return;
    for (std::size_t i = 0; i < std::size(kDays); ++i) {
        const QString param = QStringLiteral("s") + kDays[i];
        const Field *f = findField(kDays[i]);
        const QDateTime &loaded = kept->second[i];
        if (!f || f->isNull() || !loaded.isValid() || !statement.hasParam(param))
            continue;
        if (f->asDateTime() == loaded.date().startOfDay())
            statement.setDateTime(param, loaded);
    }
}

void TcdsLivraisonsBase::lookUpPayer(const fb::Statement &row, fb::Statement *payer)
{
    // When the select carried the payer, a null PAYER$FOUND (no category row) leaves the P_ fields
    // as loaded.
    if (const int found = row.columnIndex(kPayerFound); found >= 0) {
        if (row.isNull(found))
            return;
        for (const char *column : kPayerColumns)
            field(QStringLiteral("P_") + QLatin1String(column)).setAsString(row.asString(kPayerInRow + QLatin1String(column)));
        return;
    }
    if (!payer)
        return;
    // the orders of a load share few payers: each is asked once per statement
    const int id = field("P_ID").asInteger();
    PayerMemo &memo = payerMemo();
    auto known = memo.find(id);
    if (known == memo.end()) {
        std::optional<QStringList> found;
        payer->setInteger(QStringLiteral("sID"), id);
        payer->execute();
        if (payer->fetch()) {
            QStringList values;
            for (const char *column : kPayerColumns)
                values << payer->asString(QLatin1String(column));
            found = values;
        }
        // Closing lets the same prepared statement run again for the next company.
        payer->close();
        known = memo.insert(id, found);
    }
    if (!known->has_value())
        return;
    for (std::size_t i = 0; i < std::size(kPayerColumns); ++i)
        field(QStringLiteral("P_") + QLatin1String(kPayerColumns[i])).setAsString((**known).at(qsizetype(i)));
}

// Without UpdateBase or a database, nothing is written and the local post still completes.
// checkBeforeWrite runs outside the try, so what it throws reaches whoever posted. A failure
// inside the try only shows a warning and skips the commit.
void TcdsLivraisonsBase::postOrder()
{
    if (!UpdateBase || !fUIBDatabase)
        return;
    checkBeforeWrite();
    Quiet quiet(*this);
    try {
        DbOperation op(*fUIBDatabase, fUIBdbConnected);
        writeOrder(op.transaction());
        afterOrderWrite(op.transaction());
        op.commit();
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral(" obBeforePost opération impossible = ") + platform::errorText(e));
    }
}

// A null or zero S_ID takes a new number from NextID before anything else uses it.
void TcdsLivraisonsBase::writeOrder(fb::Transaction &transaction)
{
    Field &id = field("S_ID");
    if (id.isNull() || id.asInt64() == 0)
        id.setAsInt64(NextID(*fUIBDatabase, QStringLiteral("LIVRAISONS")));
    // There are three cases. With no nature, no nature is recorded and updateText runs. A nature
    // with no combined text calls recordNature first, in the same transaction. A nature with a
    // combined text runs that one statement, and its nature markers are bound by BindNatureRanked.
    const QString nature = field("C_NATURE").asString();
    const QString withNature = nature.isEmpty() ? QString() : writeTextWithNature();
    if (!nature.isEmpty() && withNature.isEmpty())
        recordNature(transaction, nature);
    // An order marked Ramassee without a pickup date is stamped with the current time.
    if (field("S_SUIVI").asString() == Ramassee && isEmptyDate(field("S_DATE_ENLEVEMENT")))
        field("S_DATE_ENLEVEMENT").setAsDateTime(QDateTime::currentDateTime());
    fb::Statement statement(transaction);
    statement.prepare(withNature.isEmpty() ? updateText() : withNature);
    bindOrder(statement);
    if (!withNature.isEmpty())
        BindNatureRanked(statement, nature);
    statement.execute();
}

void TcdsLivraisonsBase::bindOrder(fb::Statement &statement)
{
    // bindFromFields binds first, and the later steps override it. Parameter names are "s" + field
    // name, which mid(1) strips.
    bindFromFields(statement);
    // Texts go as text, an empty one included, so that the lists' comparisons see them.
    for (const QString &param : statement.paramNames()) {
        const Field *f = findField(param.mid(1));
        if (f && f->type() == FieldType::String)
            statement.setString(param, f->asString());
    }
    const Field &payer = field("P_ID");
    // The payer parameter always follows P_ID rather than the C_PAYEUR field.
    payer.isNull() ? statement.setNull("sC_PAYEUR") : statement.setInteger("sC_PAYEUR", payer.asInteger());
    // The zero date 30/12/1899 stands for no date: written as null, as an empty date is.
    for (const char *name : {"S_DATE_ENLEVEMENT", "S_DATE_LIVRAISON", "S_FACTURE_DATE"})
        if (const Field *f = findField(name))
            bindDateOrNull(statement, QStringLiteral("s") + name, *f);
    bindKeptTimes(statement);
}

void TcdsLivraisonsBase::bindDeleteParams(fb::Statement &statement)
{
    // Fills the :sID of deleteText with the current record's S_ID.
    statement.setInteger(QStringLiteral("sID"), field("S_ID").asInteger());
}
