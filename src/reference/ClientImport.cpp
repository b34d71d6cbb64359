/*
 * Imports clients and their addresses from columns A to F of one spreadsheet sheet into the
 * company tables, inside one database operation. ClientImport::run checks the typed row numbers,
 * the path and the sheet name, reads the sheet, then hands over to importRows, which reads and
 * checks every non-empty row of the range before anything is written. A row with a name starts a
 * client, and the rows below it without a name are that client's addresses. Import::plan decides
 * what each line becomes, measured against the database's clients and the earlier rows, and write
 * then reserves identifier ranges and inserts in sheet order. commit comes last, so an error or a
 * stop request skips it and logs that nothing was imported.
 */
#include "reference/ClientImport.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/office/SpreadsheetReader.h"
#include "platform/stop/Stop.h"
#include "reference/QueryFill.h"

#include <QHash>
#include <QSet>

#include <array>
#include <optional>

namespace {

// The category stored in ENTREPRISES_CATEGORIES and passed to CompanyCodeOf to build each new
// client's code.
const QString Clients = QStringLiteral("Clients");

// Columns A to F of a row: what a refusal calls them, and the width of the column each fills for a client and for
// an address (the postal code is CODE_POSTAL, 10 wide, for a client, DEPARTEMENT, 30 wide, for an address).
struct Column {
    const char *what;
    int clientWidth;
    int addressWidth;
};
constexpr std::array<Column, 6> Columns{{{"le nom", 30, 30},
                                         {"la rue", 40, 40},
                                         {"le complément d'adresse", 40, 40},
                                         {"le code postal", 10, 30},
                                         {"la ville", 60, 60},
                                         {"le pays", 30, 30}}};
// Indexes into Columns and Line::values, so its order must stay that of the table rows and of
// sheet columns A to F.
enum { Name, Street1, Street2, PostalCode, City, Country };

// A row number typed by the user: a whole number from 1.
int rowNumber(const QString &text, const QString &what)
{
    bool ok = false;
    // Text that toInt cannot read as a whole number is refused, such as an empty field or "3.0"; "
    // 12 " gives 12.
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::Error(QStringLiteral("%1 « %2 » n'est pas un nombre entier").arg(what, text));
    if (n < 1)
        throw platform::Error(QStringLiteral("%1 doit être au moins 1").arg(what));
    return n;
}

// A sheet row to import.
struct Line {
    int row = 0; // sheet row number
    std::array<QString, 6> values; // A to F, trimmed; F the default country when empty
    // A name in column A makes the line a client; a line without one is an address of the nearest
    // client line above it.
    bool isClient() const { return !values[Name].isEmpty(); }
};

QString clientKey(const QString &name, const QString &postalCode)
{
    // Duplicate clients are found by name and postal code, trimmed and upper-cased. The 0x1F
    // separator keeps ("AB", "C") and ("A", "BC") apart; "Dupont " with "75001" gives DUPONT,
    // separator, 75001.
    return name.trimmed().toUpper() + QChar(u'\x1f') + postalCode.trimmed().toUpper();
}

QString addressKey(const QString &street1, const QString &street2, const QString &postalCode, const QString &city,
                   const QString &country)
{
    // Not trimmed here: sheet values are trimmed in lineOf and database values in addressesOf, so
    // both sides compare alike.
    return QStringList{street1, street2, postalCode, city, country}.join(QChar(u'\x1f')).toUpper();
}

QString addressKey(const Line &line)
{
    return addressKey(line.values[Street1], line.values[Street2], line.values[PostalCode], line.values[City],
                      line.values[Country]);
}

bool rowIsEmpty(const platform::SheetData &sheet, int row)
{
    // Only columns A to F count, so a row holding text in column G alone is treated as empty.
    for (int c = 0; c < int(Columns.size()); ++c)
        if (!sheet.cell(row, c).text.trimmed().isEmpty())
            return false;
    return true;
}

// A row read and checked: every value fits its column, no formula lacks its value.
Line lineOf(const platform::SheetData &sheet, int r, const QString &country)
{
    Line line;
    // r is zero-based; row is the number the user sees and the one every message quotes.
    line.row = r + 1;
    for (int c = 0; c < int(Columns.size()); ++c) {
        const platform::SheetCell &cell = sheet.cell(r, c);
        // A formula cell is refused as a whole, and because importRows reads every line before
        // planning, one such cell stops the entire import.
        if (cell.type == platform::CellType::Formula)
            throw platform::Error(platform::CellRefusal(r, c, platform::UncomputedFormulaReason(cell)));
        line.values[c] = cell.text.trimmed();
    }
    // The default country is filled in before the width check, so it is measured like a typed
    // value.
    if (line.values[Country].isEmpty())
        line.values[Country] = country;
    for (int c = 0; c < int(Columns.size()); ++c) {
        // The width depends on the kind of line: a 12-character postal code is refused on a client
        // line (10) but accepted on an address line (30).
        const int width = line.isClient() ? Columns[c].clientWidth : Columns[c].addressWidth;
        if (line.values[c].size() > width)
            throw platform::Error(platform::CellRefusal(
                r, c,
                QStringLiteral("%1 a %2 caractères, %3 au plus").arg(QLatin1String(Columns[c].what)).arg(line.values[c].size()).arg(width)));
    }
    return line;
}

// What becomes of each line: a new client, an address, or a line skipped with the reason.
struct Step {
    // Points into the list given to plan, so that list must outlive write; importRows keeps it
    // alive until the commit.
    const Line *line = nullptr;
    int client = -1;       // a new client: its number among the new ones; an address: its client's if new
    qint64 existingId = 0; // an address of a client already in the database
    QString clientName;    // an address: its client's name
    QString existingCode;  // and the code of a client already in the database
};

// A client known by name and postal code: one of the database, or one read before in the sheet.
struct KnownClient {
    qint64 id = 0;   // in the database
    int client = -1; // new: its number among the new ones
    int row = 0;     // new: the sheet row that gave it
    QString name;
    QString code;
};

// The work of one import, in one transaction.
class Import
{
public:
    // Every statement goes through op_, and nothing is committed before commit().
    Import(fb::Database &db, bool importDuplicates, std::function<void(const QString &)> log)
        : op_(db, false), importDuplicates_(importDuplicates), log_(std::move(log))
    {
    }

    // Decides what each line becomes; logs the lines skipped.
    void plan(const QList<Line> &lines)
    {
        // With duplicates allowed, no database client is loaded and the test at 284 is off, so
        // every client line is new and its addresses are never compared with stored ones.
        if (!importDuplicates_)
            loadClients();
        auto existingAddresses = op_.prepare(QStringLiteral(
            "select RUE_1, RUE_2, DEPARTEMENT, VILLE, PAYS from ENTREPRISES_ADRESSES where ID_ENTREPRISES = :sID"));
        std::optional<KnownClient> current;
        for (const Line &line : lines) {
            if (line.isClient()) {
                const QString key = clientKey(line.values[Name], line.values[PostalCode]);
                if (!importDuplicates_ && known_.contains(key)) {
                    // The duplicate still becomes current, so the address lines under it go to
                    // that client: to the database one (id set) or to the earlier sheet client (id
                    // 0, its number).
                    current = known_.value(key);
                    ++skipped;
                    log_(current->id ? QStringLiteral("Ligne %1 : le client « %2 » (%3) existe déjà, ignoré")
                                           .arg(line.row)
                                           .arg(line.values[Name], line.values[PostalCode])
                                     : QStringLiteral("Ligne %1 : le client « %2 » (%3) figure déjà ligne %4, ignoré")
                                           .arg(line.row)
                                           .arg(line.values[Name], line.values[PostalCode])
                                           .arg(current->row));
                    continue;
                }
                // New clients are numbered 0, 1, 2... in sheet order; write adds this number to
                // the first reserved identifier and to the first reserved code.
                current = KnownClient{0, clients, line.row, line.values[Name], QString()};
                known_.insert(key, *current);
                steps_.append({&line, clients++, 0, line.values[Name], {}});
            } else if (!current) {
                log_(QStringLiteral("Ligne %1 : adresse sans entreprise, ignorée").arg(line.row));
            } else if (current->id == 0) {
                steps_.append({&line, current->client, 0, current->name, {}});
                ++addresses;
            } else if (!addressesOf(*existingAddresses, current->id).contains(addressKey(line))) {
                addressesOf(*existingAddresses, current->id).insert(addressKey(line));
                steps_.append({&line, -1, current->id, current->name, current->code});
                ++addresses;
            } else {
                ++skipped;
                log_(QStringLiteral("Ligne %1 : adresse déjà connue du client « %2 », ignorée").arg(line.row).arg(current->name));
            }
        }
    }

    // Writes what plan() decided; `progress` is told the number of lines written.
    void write(const std::function<void(int written, const Line &line)> &progress)
    {
        // One generator call per range: new client n gets id firstId + n and code firstCode + n,
        // and addresses take consecutive ids in step order.
        const qint64 firstId = reserve(QStringLiteral("GEN_ENTREPRISES_ID"), clients);
        const qint64 firstCode = reserve(QStringLiteral("GEN_CLIENTS_ID"), clients);
        qint64 addressId = reserve(QStringLiteral("GEN_ENTREPRISES_ADRESSES_ID"), addresses);
        auto company = op_.prepare(QStringLiteral(
            "insert into ENTREPRISES (ID, NOM, RUE_1, RUE_2, CODE_POSTAL, VILLE, PAYS) "
            "values (:sID, :sNOM, :sRUE_1, :sRUE_2, :sCODE_POSTAL, :sVILLE, :sPAYS)"));
        auto category = op_.prepare(QStringLiteral("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, "
                                                   "CATEGORIES) values (:sID_ENTREPRISES, :sID_COURANT, :sCATEGORIES)"));
        auto address = op_.prepare(QStringLiteral(
            "insert into ENTREPRISES_ADRESSES (ID, ID_ENTREPRISES, ID_COURANT, NOM, RUE_1, RUE_2, DEPARTEMENT, VILLE, "
            "PAYS) values (:sID, :sID_ENTREPRISES, :sID_COURANT, :sNOM, :sRUE_1, :sRUE_2, :sDEPARTEMENT, :sVILLE, "
            ":sPAYS)"));
        QHash<QString, int> countries;
        int written = 0;
        // Steps keep sheet order, so a new client is inserted before the addresses that refer to
        // it through firstId + client.
        for (const Step &step : std::as_const(steps_)) {
            // Checked before each step; the throw bypasses commit, so nothing written so far is
            // kept.
            if (platform::stopRequested())
                throw platform::Error(QStringLiteral("import interrompu"));
            const Line &line = *step.line;
            try {
                if (line.isClient()) {
                    const qint64 id = firstId + step.client;
                    company->setInt64(QStringLiteral("sID"), id);
                    company->setString(QStringLiteral("sNOM"), line.values[Name]);
                    bindAddress(*company, QStringLiteral("sCODE_POSTAL"), line);
                    company->execute();
                    category->setInt64(QStringLiteral("sID_ENTREPRISES"), id);
                    category->setString(QStringLiteral("sID_COURANT"), CompanyCodeOf(Clients, firstCode + step.client));
                    category->setString(QStringLiteral("sCATEGORIES"), Clients);
                    category->execute();
                } else {
                    const bool isNew = step.existingId == 0;
                    address->setInt64(QStringLiteral("sID"), addressId++);
                    address->setInt64(QStringLiteral("sID_ENTREPRISES"), isNew ? firstId + step.client : step.existingId);
                    address->setString(QStringLiteral("sID_COURANT"),
                                       isNew ? CompanyCodeOf(Clients, firstCode + step.client) : step.existingCode);
                    address->setString(QStringLiteral("sNOM"), step.clientName);
                    bindAddress(*address, QStringLiteral("sDEPARTEMENT"), line);
                    address->execute();
                }
            } catch (const std::exception &e) {
                // Database errors are rethrown with the sheet row in front, and importRows turns
                // them into the failure message.
                throw platform::Error(QStringLiteral("ligne %1 : %2").arg(line.row).arg(platform::errorText(e)));
            }
            // Every written line counts, whether client or address; CountCountry then runs once
            // per distinct country, after all inserts.
            ++countries[line.values[Country]];
            progress(++written, line);
        }
        for (auto it = countries.cbegin(); it != countries.cend(); ++it)
            CountCountry(op_, it.key(), it.value());
    }

    void commit() { op_.commit(); }

    int clients = 0;
    int addresses = 0;
    int skipped = 0;

private:
    void loadClients()
    {
        auto select = op_.prepare(QStringLiteral(
            "select E.ID, E.NOM, E.CODE_POSTAL, C.ID_COURANT from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
            "C.ID_ENTREPRISES = E.ID where C.CATEGORIES = :sCATEGORIES order by E.ID"));
        select->setString(QStringLiteral("sCATEGORIES"), Clients);
        select->execute();
        while (select->fetch()) {
            const QString key = clientKey(select->asString(1), select->asString(2));
            // Clients are read in ID order and only the first one of a key is kept, so among
            // database clients sharing name and postal code the lowest ID wins.
            if (!known_.contains(key))
                known_.insert(key, {select->asInt64(0), -1, 0, select->asString(1).trimmed(), select->asString(3).trimmed()});
        }
        select->close();
    }

    // The first call for a company runs the query; later calls return the same set, which plan
    // extends with the addresses it accepts.
    QSet<QString> &addressesOf(fb::Statement &select, qint64 id)
    {
        const auto found = addresses_.find(id);
        if (found != addresses_.end())
            return *found;
        QSet<QString> &keys = addresses_[id];
        select.setInt64(QStringLiteral("sID"), id);
        select.execute();
        while (select.fetch())
            keys.insert(addressKey(select.asString(0).trimmed(), select.asString(1).trimmed(),
                                   select.asString(2).trimmed(), select.asString(3).trimmed(),
                                   select.asString(4).trimmed()));
        select.close();
        return keys;
    }

    // The first of `count` numbers taken at once from a generator.
    qint64 reserve(const QString &generator, int count)
    {
        if (count == 0)
            return 0;
        // gen_id advances the generator by count and returns the new value: 120 with count 5
        // reserves 116 to 120, so the first is 116. With count 0 no query runs and 0 is returned.
        auto next = op_.prepare(QStringLiteral("select gen_id(%1, %2) from RDB$DATABASE").arg(generator).arg(count));
        next->execute();
        next->fetch();
        const qint64 last = next->asInt64(0);
        next->close();
        return last - count + 1;
    }

    // The client and address inserts share these parameter names, except for the postal code,
    // which goes to CODE_POSTAL or DEPARTEMENT.
    static void bindAddress(fb::Statement &statement, const QString &postalCodeParam, const Line &line)
    {
        statement.setString(QStringLiteral("sRUE_1"), line.values[Street1]);
        statement.setString(QStringLiteral("sRUE_2"), line.values[Street2]);
        statement.setString(postalCodeParam, line.values[PostalCode]);
        statement.setString(QStringLiteral("sVILLE"), line.values[City]);
        statement.setString(QStringLiteral("sPAYS"), line.values[Country]);
    }

    DbOperation op_;
    bool importDuplicates_;
    std::function<void(const QString &)> log_;
    QHash<QString, KnownClient> known_;
    QHash<qint64, QSet<QString>> addresses_;
    QList<Step> steps_;
};

QString counted(int n, const char *one, const char *many)
{
    // Only n above 1 takes the plural, so 0 and 1 both take the singular form.
    return QString::number(n) + ' ' + QLatin1String(n > 1 ? many : one);
}

} // namespace

void ClientImport::write(const QString &line)
{
    if (log)
        log(line);
}

ClientImport::Result ClientImport::fail(Result result, const QString &message)
{
    result.done = false;
    result.error = message;
    write("Opération impossible :" + message);
    return result;
}

ClientImport::Result ClientImport::run(fb::Database &db, const QString &path, const QString &sheetName,
                                       const QString &firstRow, const QString &lastRow, const QString &defaultCountry)
{
    // Bad row numbers, an empty path, an empty sheet name or an unreadable sheet return at once,
    // before the progress range is set and before the start is logged.
    int first = 0;
    int last = 0;
    platform::SheetData sheet;
    try {
        first = rowNumber(firstRow, QStringLiteral("La première ligne"));
        last = rowNumber(lastRow, QStringLiteral("La dernière ligne"));
        if (path.isEmpty())
            throw platform::Error(QStringLiteral("aucun fichier choisi"));
        if (sheetName.trimmed().isEmpty())
            throw platform::Error(QStringLiteral("aucun onglet indiqué"));
        sheet = platform::ReadSheet(path, sheetName);
    } catch (const std::exception &e) {
        return fail({}, platform::errorText(e));
    }
    return importRows(db, sheet, first, last, defaultCountry);
}

ClientImport::Result ClientImport::importRows(fb::Database &db, const platform::SheetData &sheet, int first,
                                              int last, const QString &defaultCountry)
{
    // An empty default country becomes "France"; it is checked against the client width because it
    // can fill column F of either kind of line.
    const QString country = defaultCountry.trimmed().isEmpty() ? QStringLiteral("France") : defaultCountry.trimmed();
    if (country.size() > Columns[Country].clientWidth)
        return fail({}, QStringLiteral("le pays par défaut « %1 » a %2 caractères, %3 au plus")
                            .arg(country)
                            .arg(country.size())
                            .arg(Columns[Country].clientWidth));
    // the rows asked that the sheet has: the last one asked may be far below its last row
    const int end = int(qMin<qint64>(last, sheet.rowCount()));
    // When first lies beyond end, the maximum is first, so the bar still has a range.
    if (setMaximum)
        setMaximum(qMax(end, first));
    if (setPosition)
        setPosition(0);
    write(QStringLiteral("commencement de l'opération "));

    Result result;
    result.started = true;
    try {
        // every row read and checked before anything is written
        QList<Line> lines;
        // emptyFrom is the first row not yet accounted for; skipEmpty reports the run from it up
        // to upTo in one message. With first 3 and data on rows 5 and 9, "Lignes 3 à 4" is logged,
        // then "Lignes 6 à 8".
        int emptyFrom = first;
        const auto skipEmpty = [&](int upTo) {
            if (upTo == emptyFrom)
                write(QStringLiteral("Ligne %1 : vide, ignorée").arg(emptyFrom));
            else if (upTo > emptyFrom)
                write(QStringLiteral("Lignes %1 à %2 : vides, ignorées").arg(emptyFrom).arg(upTo));
        };
        // The bounds are zero-based. Rows holding only blank cells are passed over without moving
        // emptyFrom, so they merge into the next run of empty rows.
        for (const int r : sheet.rowsHoldingCells(qint64(first) - 1, qint64(end) - 1)) {
            if (rowIsEmpty(sheet, r))
                continue;
            const int row = r + 1;
            skipEmpty(row - 1);
            emptyFrom = row + 1;
            lines.append(lineOf(sheet, r, country));
        }
        // A range holding no data is an error, but a reversed range (first above last) reads
        // nothing and goes on with an empty plan.
        if (lines.isEmpty() && first <= last)
            throw platform::Error(platform::NoRowRead(sheet, first, last));
        // Reports the empty rows after the last data row, up to end.
        skipEmpty(end);

        // Skipped lines logged by plan reach the same log as the rest of the import.
        Import import(db, importDuplicates, [this](const QString &line) { write(line); });
        import.plan(lines);
        result.skipped = import.skipped;
        const int total = int(lines.size());
        import.write([&](int written, const Line &line) {
            // The log gets a count every ProgressEvery lines; the bar moves every 250 lines to the
            // line's sheet row, matching a maximum that is a row number.
            if (written % ProgressEvery == 0)
                write(QStringLiteral("%1 lignes écrites sur %2").arg(written).arg(total));
            if (setPosition && written % 250 == 0)
                setPosition(line.row);
        });
        import.commit();
        result.companies = import.clients;
        result.addresses = import.addresses;
    } catch (const std::exception &e) {
        // The connection is dropped on failure as on success, without commit on this path.
        db.disconnect();
        result = fail(result, platform::errorText(e));
        write(QStringLiteral("Rien n'a été importé."));
        return result;
    }
    db.disconnect();
    // Sets the bar to the maximum given at 487.
    if (setPosition)
        setPosition(qMax(end, first));
    result.done = true;
    // The summary of written and skipped counts is logged only when at least one line was skipped.
    if (result.skipped > 0)
        write(QStringLiteral("%1 et %2 importées ; %3 déjà présentes, ignorées")
                  .arg(counted(result.companies, "entreprise", "entreprises"),
                       counted(result.addresses, "adresse", "adresses"),
                       counted(result.skipped, "ligne", "lignes")));
    write(QStringLiteral("opération terminée "));
    return result;
}
