/*
 * Helpers that each open a DbOperation, prepare one statement and commit. Every table or generator
 * name that is pasted into SQL goes through identifier first. appendColumn collects one column of
 * the rows into a list, and exists tests a "select 1" query. runCreation runs one DDL statement
 * and turns a failure into a warning, so that EnsureTable and EnsureColumn go on to their next
 * statement.
 */
#include "db/DataFunctions.h"

#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/recordset/RecordSet.h"

namespace {

// Generator and table names are built into statement texts: keep them to identifier characters.
QString identifier(const QString &name)
{
    // The name must be a letter followed by letters, digits, '_' or '$': "LIVRAISONS0" passes,
    // while "A B" or an empty name throws before any statement is prepared.
    static const QRegularExpression valid("^[A-Za-z][A-Za-z0-9_$]*$");
    if (!valid.match(name).hasMatch())
        throw platform::Error(QStringLiteral("Nom invalide : %1").arg(name));
    return name;
}

// bind sets the parameters. The result is true when any row came back, even if every value was
// empty; empty values are skipped, and the list is appended to, never cleared.
template <typename Rows>
bool appendColumn(fb::Database &db, const QString &sql, const QString &column, Rows bind, QStringList &list)
{
    DbOperation op(db, true);
    auto statement = op.prepare(sql);
    bind(*statement);
    statement->execute();
    bool found = false;
    while (statement->fetch()) {
        found = true;
        const QString value = statement->asString(column);
        if (!value.isEmpty())
            list << value;
    }
    op.commit();
    return found;
}

bool exists(fb::Database &db, const QString &sql, const QStringList &values)
{
    DbOperation op(db, true);
    auto statement = op.prepare(sql);
    const QStringList names = statement->paramNames();
    // Values are bound by position, in paramNames order; surplus values are ignored and parameters
    // without a value stay unset.
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        statement->setString(names[i], values[i]);
    statement->execute();
    // The test is true only when a first row exists and its CONSTANT column holds 1.
    const bool found = statement->fetch() && statement->asInteger("CONSTANT") == 1;
    op.commit();
    return found;
}

void runCreation(fb::Database &db, const QString &sql)
{
    // A failure is shown here and not rethrown; the commit is skipped for that statement only.
    try {
        DbOperation op(db, true);
        op.transaction().executeImmediate(sql);
        op.commit();
    } catch (const std::exception &e) {
        platform::ShowWarning("Création Imposible :" + platform::errorText(e));
    }
}

} // namespace

qint64 NextID(fb::Database &db, const QString &table)
{
    DbOperation op(db, true);
    // For table "ETAPES" this increments GEN_ETAPES_ID by 1 and reads the new value; fetch's
    // result is not checked.
    auto statement = op.prepare("SELECT GEN_ID (GEN_" + identifier(table) + "_ID, 1) from rdb$database");
    statement->execute();
    statement->fetch();
    const qint64 id = statement->asInt64(0);
    op.commit();
    return id;
}

QString CompanyCodeOf(const QString &category, qint64 counter)
{
    const QString digits = QString::number(counter);
    // "Clients" with 42 gives "Cli" + eight zeros + "42" = "Cli0000000042"; an eleven-digit
    // counter gets no zeros.
    return category.left(3) + QString(qMax(0, 10 - int(digits.size())), '0') + digits;
}

QString MakeCompanyCode(fb::Database &db, const QString &category)
{
    DbOperation op(db, true);
    auto statement = op.prepare("SELECT GEN_ID (GEN_" + identifier(category) + "_ID, 1) as IDID from rdb$database");
    statement->execute();
    statement->fetch();
    const qint64 counter = statement->asInt64("IDID");
    op.commit();
    return CompanyCodeOf(category, counter);
}

qint64 GetPartnerID(fb::Database &db, qint64 deliveryId)
{
    DbOperation op(db, true);
    auto statement = op.prepare("select S_ID_PARTENAIRE from LIVRAISONS0 where S_ID =:sS_ID");
    statement->setInt64("sS_ID", deliveryId);
    statement->execute();
    // A missing row and a null column both give 0.
    const qint64 partner = (statement->fetch() && !statement->isNull(0)) ? statement->asInt64(0) : 0;
    op.commit();
    return partner;
}

bool ListRecentCountries(fb::Database &db, QStringList &list)
{
    // The list is appended to and the result is read from the list, so a list that already held
    // entries gives true even when the query finds none.
    appendColumn(db, "select first 10 * from PAYS order by OCCURRENCE desc", "PAYS", [](fb::Statement &) {}, list);
    return !list.isEmpty();
}

QString DefaultCountry(fb::Database *db)
{
    QStringList countries;
    if (db)
        try {
            ListRecentCountries(*db, countries);
        } catch (const std::exception &) {
            // the list cannot be read: the usual country
        }
    // The first entry is the one with the highest OCCURRENCE; only std::exception failures are
    // absorbed.
    return countries.isEmpty() ? QStringLiteral("France") : countries.first();
}

bool ListCities(fb::Database &db, const QString &postalCode, const QString &country, QStringList &list)
{
    return appendColumn(
        db, "select VILLE from CODESPOSTAUX where Upper(CODEPOSTAL)=Upper(:vCP) and upper(PAYS)=upper(:vPays)", "VILLE",
        [&](fb::Statement &s) {
            s.setString("vCP", postalCode);
            s.setString("vPays", country);
        },
        list);
}

bool ListRecentNatures(fb::Database &db, QStringList &list)
{
    return appendColumn(
        db, "select first 10 NATURE from LIVRAISONS_NATURE  order by occurrence desc", "NATURE", [](fb::Statement &) {},
        list);
}

QString ReadCompanyParameter(fb::Database &db, const QString &name)
{
    DbOperation op(db, true);
    auto statement = op.prepare("select * from SOCIETE where NVARIABLE = :sNVARIABLE");
    statement->setString("sNVARIABLE", name);
    statement->execute();
    QString value;
    if (statement->fetch())
        value = statement->asString("DATA");
    else if (name == "MONNAIE")
        value = QStringLiteral("€");
    op.commit();
    return value;
}

QString WriteCompanyParameter(fb::Database &db, const QString &name, const QString &value)
{
    // Failures come back as text instead of being thrown.
    try {
        DbOperation op(db, false);
        auto statement = op.prepare("update or insert into SOCIETE (NVARIABLE, DATA, TYPE) values "
                                    "(:sNVARIABLE, :sDATA, '') matching (NVARIABLE) ");
        statement->setString("sNVARIABLE", name);
        statement->setString("sDATA", value);
        statement->execute();
        op.commit();
        return QString();
    } catch (const std::exception &e) {
        return platform::errorText(e);
    }
}

bool SortByColumn(platform::RecordSet &set, const QString &fieldName)
{
    const platform::Field *field = set.findField(fieldName);
    if (!field || platform::isLargeObject(field->type()))
        return false;
    const QString name = field->name();
    // The toggle is ascending unless the current index is this field's ascending one. Clicking NOM
    // gives NOM__IdxA, a second click NOM__IdxD, a third NOM__IdxA again; each index is created
    // once and then reused.
    const bool ascendingNow = set.indexName().compare(name + "__IdxA", Qt::CaseInsensitive) == 0;
    const QString index = name + (ascendingNow ? "__IdxD" : "__IdxA");
    if (!set.findIndex(index))
        set.addIndex(index, name, ascendingNow);
    set.setIndexName(index);
    return true;
}

void EnsureTable(fb::Database *db, const QString &table)
{
    if (!db)
        return;
    // Upper case, because the system table stores unquoted names in upper case.
    const QString t = identifier(table).toUpper();
    if (exists(*db, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :UneTable", {t}))
        return;
    // Generator, table, unique index on ID, then a trigger that fills ID from the generator when
    // an insert leaves it null; each statement runs even if an earlier one failed.
    runCreation(*db, " CREATE GENERATOR GEN_" + t + "_ID;");
    runCreation(*db, "CREATE TABLE " + t + " " + "(ID      INTEGER) ;");
    runCreation(*db, "CREATE UNIQUE INDEX " + t + "_IDX1 on " + t + " (ID)");
    runCreation(*db, "CREATE OR ALTER TRIGGER " + t + "_BI FOR " + t + " ACTIVE BEFORE INSERT POSITION 0 " + "as " +
                         "begin " + "   if (new.id is null) then" + "      new.id = gen_id(gen_" + t + "_id,1);" +
                         "end");
}

void EnsureColumn(fb::Database *db, const QString &table, const QString &column, const QString &type)
{
    if (!db)
        return;
    const QString t = identifier(table).toUpper();
    const QString c = identifier(column).toUpper();
    // Both names are bound upper-cased, so the check matches the stored names.
    if (exists(*db,
               "select 1 from rdb$relation_fields where rdb$relation_name =:UneTable and RDB$FIELD_NAME =:UnChamp;",
               {t, c}))
        return;
    // The type text is used as given: ("SITES", "nom", "VARCHAR(50)") gives "ALTER TABLE SITES ADD
    // NOM VARCHAR(50);".
    runCreation(*db, QString("ALTER TABLE %1 ADD %2 %3;").arg(t, c, type));
}
