/*
 * Loads the postal-code reference into CODESPOSTAUX. FrenchPostalCodesText or PostalCodesFileText
 * supplies the text. parse turns its tab-separated lines into Row values ordered as
 * referenceColumns. LoadPostalCodes then inserts each row whose keyOf key is neither in the table
 * nor earlier in the text. parse refuses a bad text whole before LoadPostalCodes opens its
 * operation, so a refused text writes nothing.
 */
#include "db/PostalCodes.h"

#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/desktop/RegularFile.h"
#include "platform/fb/Statement.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <iterator>
#include <vector>

// Built on the first call and shared by reference with every caller. Its first column, ID, is the
// key that referenceColumns drops.
const StoreTable &PostalCodesTable()
{
    using platform::FieldType;
    static const StoreTable table{"CODESPOSTAUX",
                                  "ID",
                                  {
                                      {"ID", FieldType::Integer},
                                      {"CODEPOSTAL", FieldType::String, 10},
                                      // the table's widths: a longer town name would be cut when its row is saved
                                      {"VILLE", FieldType::String, 60},
                                      {"PAYS", FieldType::String, 30},
                                      {"CODEINSEE", FieldType::String, 5},
                                      {"CODEREGION", FieldType::String, 2},
                                      {"LATITUDE", FieldType::String, 30},
                                      {"LONGITUDE", FieldType::String, 30},
                                      {"REGION", FieldType::String, 30},
                                  }};
    return table;
}

// The reference is a resource of the core library: a static library must register its resources itself.
static void initPostalCodeResources() { Q_INIT_RESOURCE(cadrelle); }

namespace {

// The columns a reference may give: every column of CODESPOSTAUX but its key, in the table's order (CODEPOSTAL,
// VILLE, PAYS first), with their widths.
constexpr int ColumnCount = 8;
const std::vector<StoreColumn> &referenceColumns()
{
    static const std::vector<StoreColumn> columns = [] {
        // Copies every column after the first, so the key ID is never read from a reference.
        std::vector<StoreColumn> c(PostalCodesTable().columns.begin() + 1, PostalCodesTable().columns.end());
        // Row and parse use fixed arrays of ColumnCount slots, so a change to the table's column
        // list must change ColumnCount too.
        Q_ASSERT(int(c.size()) == ColumnCount);
        return c;
    }();
    return columns;
}

// Trimming and upper-casing make " 75001 ", "paris", "france" the same key as "75001", "PARIS",
// "France". The separator character between the parts keeps "1"+"23" apart from "12"+"3".
QString keyOf(const QString &cp, const QString &ville, const QString &pays)
{
    return cp.trimmed().toUpper() + QChar(u'\x1f') + ville.trimmed().toUpper() + QChar(u'\x1f') +
           pays.trimmed().toUpper();
}

// values[c] holds the column referenceColumns()[c]. An absent column or field stays an empty
// string.
struct Row {
    QString values[ColumnCount];
};

// Reads the text into rows of the columns above; the header says which column each field fills.
QList<Row> parse(const QString &text)
{
    const std::vector<StoreColumn> &Columns = referenceColumns();
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty())
        throw platform::Error(QStringLiteral("Fichier des codes postaux vide"));
    // columnOf[c] is the index, within a line, of the field for column c, or -1 when the header
    // does not name it. When a name appears twice, the later field wins.
    int columnOf[ColumnCount];
    std::fill(std::begin(columnOf), std::end(columnOf), -1);
    // Trimming the header also drops the carriage return of a CRLF line end. Names match without
    // regard to case or surrounding spaces.
    const QStringList header = lines.first().trimmed().split(QLatin1Char('\t'));
    for (int h = 0; h < header.size(); ++h)
        for (int c = 0; c < ColumnCount; ++c)
            if (header[h].trimmed().compare(Columns[c].name, Qt::CaseInsensitive) == 0)
                columnOf[c] = h;
    // Indexes 0 and 1 are CODEPOSTAL and VILLE, the two columns a reference must give. An empty
    // text yields one empty header line and is refused here.
    if (columnOf[0] < 0 || columnOf[1] < 0)
        throw platform::Error(QStringLiteral("Fichier des codes postaux : la première ligne doit nommer les "
                                             "colonnes CODEPOSTAL et VILLE (séparées par des tabulations)"));
    QList<Row> rows;
    rows.reserve(lines.size());
    for (int l = 1; l < lines.size(); ++l) {
        QString line = lines[l];
        // Lines are cut at "\n" only, so a CRLF file leaves "\r" at the end. It is removed here so
        // the last field does not carry it.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        Row row;
        for (int c = 0; c < ColumnCount; ++c) {
            // A line with fewer fields than the header leaves the missing columns empty instead of
            // failing.
            if (columnOf[c] < 0 || columnOf[c] >= fields.size())
                continue;
            row.values[c] = fields[columnOf[c]].trimmed();
            // Checked against the column width. With VILLE at 60, a 61-character town stops the
            // whole load and reports its line number.
            if (row.values[c].size() > Columns[c].size)
                throw platform::Error(QStringLiteral("Fichier des codes postaux, ligne %1 : %2 dépasse %3 caractères "
                                                     "(« %4 »)")
                                          .arg(l + 1)
                                          .arg(Columns[c].name)
                                          .arg(Columns[c].size)
                                          .arg(row.values[c]));
        }
        if (row.values[0].isEmpty() || row.values[1].isEmpty())
            throw platform::Error(
                QStringLiteral("Fichier des codes postaux, ligne %1 : code postal ou ville manquant").arg(l + 1));
        // A missing PAYS column and an empty PAYS field both give "France". Index 2 is therefore
        // never empty in a returned row.
        if (columnOf[2] < 0 || row.values[2].isEmpty())
            row.values[2] = QStringLiteral("France");
        rows.append(row);
    }
    return rows;
}

} // namespace

QString FrenchPostalCodesText()
{
    initPostalCodeResources();
    QFile file(QStringLiteral(":/data/codes_postaux_fr.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Référence des codes postaux introuvable"));
    // The shipped reference is decoded as UTF-8 without the error check that PostalCodesFileText
    // applies.
    return QString::fromUtf8(file.readAll());
}

QString PostalCodesFileText(const QString &path)
{
    const QByteArray content = platform::ReadRegularFile(path);
    // The decoder is stateless, so each decode starts afresh. hasError reports whether any byte
    // sequence was invalid UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(content);
    if (!decoder.hasError())
        return text;
    // the first line that is not UTF-8, for the message
    const QList<QByteArray> lines = content.split('\n');
    for (int l = 0; l < lines.size(); ++l) {
        QStringDecoder line(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = line.decode(lines.at(l));
        if (line.hasError())
            throw platform::Error(QStringLiteral("Fichier des codes postaux %1, ligne %2 : le texte n'est pas en UTF-8 "
                                                 "(enregistrez le fichier en UTF-8)")
                                      .arg(platform::ShownFileName(path))
                                      .arg(l + 1));
    }
    // Reached only when the whole text fails to decode but no single line does.
    throw platform::Error(QStringLiteral("Fichier des codes postaux %1 : le texte n'est pas en UTF-8")
                              .arg(platform::ShownFileName(path)));
}

int LoadPostalCodes(fb::Database &db, const QString &text, const std::function<void(int lines)> &progress)
{
    // Parsing comes first, so a refused text throws before the operation starts.
    const QList<Row> rows = parse(text);
    DbOperation op(db, true);
    QSet<QString> present;
    {
        // Collects the key of every existing row, so loading the same reference twice adds nothing
        // the second time.
        auto existing = op.prepare(QStringLiteral("select CODEPOSTAL, VILLE, PAYS from CODESPOSTAUX"));
        existing->execute();
        while (existing->fetch())
            present.insert(keyOf(existing->asString(0), existing->asString(1), existing->asString(2)));
        existing->close();
    }
    const std::vector<StoreColumn> &Columns = referenceColumns();
    QStringList names, params;
    for (const StoreColumn &c : Columns) {
        names << c.name;
        // Column CODEPOSTAL gets the parameter ":sCODEPOSTAL", and so on. Below, the values are
        // set by name without the colon.
        params << QLatin1String(":s") + c.name;
    }
    // the key comes from the table's identifier trigger
    auto insert = op.prepare(QStringLiteral("insert into CODESPOSTAUX (") + names.join(QStringLiteral(", ")) +
                             QStringLiteral(") values (") + params.join(QStringLiteral(", ")) + QStringLiteral(")"));
    int added = 0;
    int read = 0;
    for (const Row &row : rows) {
        ++read;
        // Reports every 5000 rows read, duplicates included, then once more with the total after
        // the commit.
        if (progress && read % 5000 == 0)
            progress(read);
        const QString key = keyOf(row.values[0], row.values[1], row.values[2]);
        if (present.contains(key))
            continue;
        // Recording the key here also skips any later line of the text with the same postal code,
        // town and country.
        present.insert(key);
        for (int c = 0; c < ColumnCount; ++c) {
            const QString param = QLatin1String("s") + Columns[c].name;
            // Columns after PAYS (c > 2) are inserted as null when empty. parse leaves none of the
            // first three empty.
            if (row.values[c].isEmpty() && c > 2)
                insert->setNull(param);
            else
                insert->setString(param, row.values[c]);
        }
        insert->execute();
        ++added;
    }
    op.commit();
    if (progress)
        progress(read);
    return added;
}
