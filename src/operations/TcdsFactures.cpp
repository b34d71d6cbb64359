/*
 * Builds the FACTURES column list from prefixed groups (V_ seller site, C_ client, F_ billing)
 * that share the address columns and widths. It sets display formats on the amounts and hooks the
 * store's post and delete. A post writes the row with one prepared statement in its own
 * DbOperation. A delete runs three statements in one runWrite: the lines, then the invoiced marks
 * on the orders, then the invoice row.
 */
#include "operations/TcdsFactures.h"

#include "db/DbOperation.h"
#include "platform/fb/Statement.h"

using platform::FieldType;

namespace {

// Appends one string column per entry, named by the prefix plus the entry name. For example,
// prefix "V_" with {"SIRET", 20} gives V_SIRET, 20 wide.
void addTexts(StoreTable &table, const char *prefix, const QList<std::pair<const char *, int>> &columns)
{
    for (const auto &[name, size] : columns)
        table.columns.push_back({QLatin1String(prefix) + QLatin1String(name), FieldType::String, size});
}

// The columns of a postal address with their widths, after a prefix.
const QList<std::pair<const char *, int>> &addressColumns()
{
    // Shared by the V_, C_ and F_ groups, so all three addresses have the same columns and widths.
    static const QList<std::pair<const char *, int>> columns{
        {"NOM", 30}, {"RUE_1", 40}, {"RUE_2", 40}, {"CODE_POSTAL", 10}, {"VILLE", 60}, {"PAYS", 30}};
    return columns;
}

} // namespace

const QStringList &TcdsFactures::MoneyFields()
{
    // One list serves both to declare the currency columns and to give them their display format.
    static const QStringList fields{"F_PRIX_HT", "F_MAJC", "F_PMAJC", "F_PTVA", "F_PRIX_TTC"};
    return fields;
}

TcdsFactures::TcdsFactures(QObject *owner) : TStore(owner)
{
    // Columns take the order they are pushed in, with the ID key first.
    StoreTable table{"FACTURES", "ID", {{"ID", FieldType::Integer}}};
    addTexts(table, "V_", {{"SIRET", 20}, {"SIREN", 20}});
    addTexts(table, "V_", addressColumns());
    addTexts(table, "V_",
             {{"TELEPHONE", 20}, {"TELECOPIE", 20}, {"RCS", 50}, {"CGA", 80}, {"TVA", 30},
              {"TVA_INTRACOMMUNAUTAIRE", 30}, {"APE", 5}});
    table.columns.push_back({"V_PIED_FACTURE", FieldType::Memo});
    table.columns.push_back({"C_ID_CLIENT", FieldType::Integer});
    addTexts(table, "C_", {{"SIRET", 20}});
    addTexts(table, "C_", addressColumns());
    addTexts(table, "F_", {{"SIREN", 20}});
    addTexts(table, "F_", addressColumns());
    addTexts(table, "F_",
             {{"RCS", 50}, {"CGA", 80}, {"TVA", 30}, {"TVA_INTRACOMMUNAUTAIRE", 30}, {"ECHEANCE", 50}, {"ID", 20},
              {"TYPE", 20}});
    for (const char *date : {"F_DATECREATION", "F_TERME", "F_DATE_REGLEMENT"})
        table.columns.push_back({QLatin1String(date), FieldType::Date});
    table.columns.push_back({"F_ETAT", FieldType::String, 10});
    for (const QString &money : MoneyFields())
        table.columns.push_back({money, FieldType::Currency});
    table.columns.push_back({"F_MONNAIE", FieldType::String, 3});
    defineColumns(table);
    SetsqlSelect(QStringLiteral("select * from FACTURES"));
    // amounts with their two decimals, zero as 0,00; the surcharge is a rate: 5, 20,6, 0
    for (const QString &money : MoneyFields())
        field(money).setDisplayFormat(QStringLiteral("0.00"));
    // Overrides the 0.00 format just set for F_MAJC: it shows up to four decimals, and none when
    // the rate is whole.
    field(QStringLiteral("F_MAJC")).setDisplayFormat(QStringLiteral("0.####"));
    beforePost = [this](RecordSet &) { writeInvoice(); };
    beforeDelete = [this](RecordSet &) { deleteInvoice(); };
}

void TcdsFactures::SelectFacture(qint64 id)
{
    SetsqlSelect(QStringLiteral("select * from FACTURES where ID = :sID"), {{QStringLiteral("sID"), id}});
    RefreshData();
}

// Not caught here: a refused statement rolls the whole invoice back and cancels the post.
void TcdsFactures::writeInvoice()
{
    // Does nothing when the store is not writing to the database or has no database.
    if (!UpdateBase || !fUIBDatabase)
        return;
    Quiet quiet(*this);
    DbOperation op(*fUIBDatabase, fUIBdbConnected);
    auto invoice = op.prepare(updateText());
    // The key is taken before beforeWrite runs and before the parameters are bound. The hook
    // therefore sees the identifier, and whatever it sets is bound into the same statement.
    newKeyIfNeeded(op);
    if (beforeWrite)
        beforeWrite(*this);
    bindUpdateParams(*invoice);
    invoice->execute();
    op.commit();
}

// The invoice goes with its lines and the invoiced marks of its orders, or nothing goes.
void TcdsFactures::deleteInvoice()
{
    if (!UpdateBase || !fUIBDatabase)
        return;
    Quiet quiet(*this);
    runWrite([this](DbOperation &op) {
        // The lines are deleted first, then the orders' marks are cleared, and the invoice row
        // goes last, all inside one runWrite.
        auto lines = op.prepare(QStringLiteral("DELETE FROM FACTURE_DETAILS WHERE ID_FACTURE = :sID"));
        bindDeleteParams(*lines);
        lines->execute();
        // its orders are to be invoiced again
        auto marks = op.prepare(QStringLiteral(
            "update LIVRAISONS0 set S_FACTURE_NUM = null, S_FACTURE_DATE = null where S_FACTURE_NUM = :sID"));
        bindDeleteParams(*marks);
        marks->execute();
        auto invoice = op.prepare(deleteText());
        bindDeleteParams(*invoice);
        invoice->execute();
    });
}
