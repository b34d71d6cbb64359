/*
 * Keeps the company record of ENTREPRISES with its ENTREPRISES_CATEGORIES row for the stores built
 * on TCompanyStore, and provides lookups of companies by code. A post runs writeCompany through
 * the beforePost hook. It makes sure the prospects' generator exists, gives a new company its
 * identifier and code, writes the company row with the derived store's upsert text, may count the
 * country, and then writes the category row; the two upserts share one DbOperation that is
 * committed at the end. A delete runs deleteCompany, which removes the company's dependent rows
 * before the company itself. Any failure that is not already an Abort is shown and turned into an
 * Abort.
 */
#include "reference/TCompanyStore.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "reference/QueryFill.h"

using platform::FieldType;

namespace {
// Null and text made only of spaces both count as blank, so a field holding " " still gets a new
// identifier or code.
bool isBlank(const platform::Field &f) { return f.isNull() || f.asString().trimmed().isEmpty(); }

// Runs one statement in its own operation; a failure is shown as a warning and not raised, so the
// caller goes on.
void runShowingFailure(fb::Database &db, const QString &sql)
{
    try {
        DbOperation op(db, true);
        op.transaction().executeImmediate(sql);
        op.commit();
    } catch (const std::exception &e) {
        platform::ShowWarning(platform::errorText(e));
    }
}

[[noreturn]] void abortWith(const QString &message)
{
    platform::ShowWarning(message);
    throw platform::Abort();
}
} // namespace

const QStringList &CompanyCategories()
{
    static const QStringList categories{"Clients", "Sites", "Fournisseurs", "Transporteurs", "Prospects"};
    return categories;
}

void EnsureProspectGenerator(fb::Database &db)
{
    // Reading the generator with an increment of 0 leaves its value unchanged; any failure of this
    // read is taken to mean the generator is missing.
    try {
        DbOperation op(db, true, fb::ReadCommittedRead);
        auto statement = op.prepare("select GEN_ID(GEN_PROSPECTS_ID, 0) from RDB$DATABASE;");
        statement->execute();
        statement->fetch();
        op.commit();
        return;
    } catch (const std::exception &) {
        // the generator is missing: create it below
    }
    // The restart runs even when the create fails, and each failure shows its own warning.
    runShowingFailure(db, "CREATE SEQUENCE GEN_PROSPECTS_ID;");
    runShowingFailure(db, "ALTER SEQUENCE GEN_PROSPECTS_ID RESTART WITH 0;");
}

qint64 TCompanyStore::CompanyIdOfCode(fb::Database &db, const QString &code)
{
    DbOperation op(db, true, fb::ReadCommittedRead);
    auto statement = op.prepare("select ID_ENTREPRISES from ENTREPRISES_CATEGORIES where ID_COURANT = :sID_COURANT");
    statement->setString("sID_COURANT", code);
    statement->execute();
    // Only the first matching row is read; with no row the result is 0.
    const qint64 id = statement->fetch() ? statement->asInt64(0) : 0;
    op.commit();
    return id;
}

qint64 TCompanyStore::CompanyIdOfAddressCode(fb::Database &db, const QString &code)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto statement = op.prepare("SELECT E.ID FROM ENTREPRISES E join entreprises_adresses A on E.ID = "
                                "A.ID_ENTREPRISES WHERE A.id_courant =:sID_COURANT");
    statement->setString("sID_COURANT", code);
    statement->execute();
    const qint64 id = statement->fetch() ? statement->asInt64(0) : 0;
    op.commit();
    return id;
}

TCompanyStore::TCompanyStore(QObject *owner, bool fullRecord) : TStore(owner)
{
    defineFields(fullRecord);
    // Posts and deletes reach the database only through these two hooks.
    beforePost = [this](RecordSet &) { writeCompany(); };
    beforeDelete = [this](RecordSet &) { deleteCompany(); };
}

void TCompanyStore::defineFields(bool fullRecord)
{
    // The company's row (its key read as ID_E) with its category and code; the stores' own statements read
    // and write them.
    std::vector<StoreColumn> columns{
        {"ID_E", FieldType::Integer, 0, StoreColumn::Always, "ENTREPRISES.ID"},
        {"ID_LOCAL", FieldType::String, 20},
        // 20 wide in both stores: a narrower field would cut the account number on the next save
        {"COMPTE_EXTERNE", FieldType::String, 20},
        {"SIRET", FieldType::String, 20},
        {"NOM", FieldType::String, 30},
        {"RUE_1", FieldType::String, 40},
        {"RUE_2", FieldType::String, 40},
        {"CODE_POSTAL", FieldType::String, 10},
        {"VILLE", FieldType::String, 60},
        {"PAYS", FieldType::String, 30},
        {"TELEPHONE", FieldType::String, 20},
        {"TELECOPIE", FieldType::String, 20},
        {"E_MAIL", FieldType::String, 256},
        {"COMMENT", FieldType::Memo},
        {"LOGO", FieldType::Graphic},
        {"SITE_WEB", FieldType::String, 50},
        {"FAVORI", FieldType::String, 20},
    };
    // The full record puts APE and PIED_FACTURE before the two category columns, so those two
    // columns end both layouts.
    if (fullRecord) {
        columns.push_back({"APE", FieldType::String, 5});
        columns.push_back({"PIED_FACTURE", FieldType::Memo});
    }
    columns.push_back({"ID_COURANT", FieldType::String, 15, StoreColumn::Always, "ENTREPRISES_CATEGORIES.ID_COURANT"});
    columns.push_back({"CATEGORIES", FieldType::String, 20, StoreColumn::Always, "ENTREPRISES_CATEGORIES.CATEGORIES"});
    defineColumns({"ENTREPRISES", "ID", columns});
    // Left empty because writes go through companyUpsertText and categoryUpsertText, not through
    // fsqlUpdate.
    fsqlSelect.clear();
    fsqlUpdate.clear();
}

QString TCompanyStore::nextCompanyCode(const QString &category) const
{
    return MakeCompanyCode(*fUIBDatabase, category);
}

void TCompanyStore::writeCompany()
{
    // A store that does not write back, or has no database, returns without touching the database.
    if (!writesBack() || !fUIBDatabase)
        return;
    Quiet quiet(*this);
    DbOperation op(*fUIBDatabase, fUIBdbConnected);
    // Runs its own operations before this one is used, so the generator exists before a prospect
    // code is drawn.
    EnsureProspectGenerator(*fUIBDatabase);
    try {
        // Identity comes first because both upserts bind ID_E and the category row needs
        // ID_COURANT.
        giveIdentity();
        upsertCompany(op);
        if (countsCountry())
            CountCountry(op, field("PAYS").asString());
        upsertCategory(op);
        op.commit();
    } catch (const platform::Abort &) {
        throw;
    } catch (const std::exception &e) {
        // no company may be written without its own code: a code number 0 would take another company's row
        abortWith("opération impossible = " + platform::errorText(e));
    }
}

void TCompanyStore::giveIdentity()
{
    // A company that already has an ID_E keeps both its identifier and its code.
    if (!isBlank(field("ID_E")))
        return;
    const qint64 id = NextID(*fUIBDatabase, "ENTREPRISES");
    if (isBlank(field("ID_COURANT")))
        field("ID_COURANT").setAsString(nextCompanyCode(field("CATEGORIES").asString()));
    // ID_E is set last, so when the code generator raises, ID_E stays blank and the next post
    // draws a new one.
    field("ID_E").setAsInt64(id);
}

void TCompanyStore::upsertCompany(DbOperation &op)
{
    auto statement = op.prepare(companyUpsertText());
    // Each parameter is fed from the field named by its name without the leading character, e.g.
    // sNOM from NOM. sID, in any letter case, takes ID_E; images go as bytes, and a missing or
    // null field goes as null.
    for (const QString &param : statement->paramNames()) {
        const platform::Field *f = findField(param.mid(1));
        if (param.compare("sID", Qt::CaseInsensitive) == 0)
            statement->setInt64(param, field("ID_E").asInt64());
        else if (f && f->type() == FieldType::Graphic)
            statement->setBytes(param, f->asBytes());
        else if (f && !f->isNull())
            statement->setString(param, f->asString());
        else
            statement->setNull(param);
    }
    statement->execute();
}

void TCompanyStore::upsertCategory(DbOperation &op)
{
    auto statement = op.prepare(categoryUpsertText());
    statement->setInt64("sID_ENTREPRISES", field("ID_E").asInt64());
    statement->setString("sID_COURANT", field("ID_COURANT").asString());
    statement->setString("sCATEGORIES", field("CATEGORIES").asString());
    statement->execute();
}

void TCompanyStore::deleteCompany()
{
    if (!writesBack() || !fUIBDatabase)
        return;
    Quiet quiet(*this);
    const qint64 id = field("ID_E").asInt64();
    // The company's id is read before any row is deleted; runWrite reports failure as false, which
    // is turned into an Abort.
    const bool deleted = runWrite([id](DbOperation &op) {
        // Binds the value to the statement's first parameter, whatever its name.
        const auto run = [&op](const QString &sql, const QVariant &value) {
            auto statement = op.prepare(sql);
            statement->setParam(statement->paramNames().value(0), value);
            statement->execute();
        };
        // Dependent rows are deleted first and the ENTREPRISES row last.
        run("DELETE FROM ENTREPRISES_ADRESSES WHERE  ID_ENTREPRISES = :sID_E", id);
        run("DELETE FROM ENTREPRISES_DOCUMENTS WHERE  ID_ENTREPRISES = :sID_E", id);
        run("DELETE FROM ENTREPRISES_CONTACTS WHERE  ID_ENTREPRISES = :sID_E", id);
        // what the company owns elsewhere goes with it: a code left behind would still be found by the
        // address store, a carrier or billing row would belong to nobody
        run("DELETE FROM ENTREPRISES_CATEGORIES WHERE ID_ENTREPRISES = :sID_E", id);
        run("DELETE FROM TRANSPORTEURS0 WHERE ID_ENTREPRISES = :sID_E", id);
        run("DELETE FROM TRANSPORTEUR0_REGION WHERE ID_ENTREPRISES = :sID_E", QString::number(id));
        run("DELETE FROM ENTREPRISES_FACTURATION WHERE ID_ENTREPRISE = :sID_E", id);
        run("DELETE FROM ENTREPRISES WHERE  ID = :sID", id);
    });
    if (!deleted)
        throw platform::Abort();
}
