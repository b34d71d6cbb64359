/*
 * Reads an .xlsx workbook held in memory into SheetData, one sheet at a time. Package wraps the
 * zip archive and finds parts by name without regard to case. The constructor builds Parts, whose
 * readWorkbook follows the package relationships to the workbook part and records the sheet names,
 * each sheet's part, the shared-strings and styles parts, and the date origin. readSheet loads the
 * shared strings and date styles once, when the first sheet with cells is read, then walks that
 * sheet's XML and turns each <c> into a cell through cellOf. Malformed XML, a sheet without a
 * part, or a cell outside the sheet raises platform::Error.
 */
#include "platform/office/XlsxWorkbook.h"

#include "platform/Error.h"
#include "platform/office/SheetCells.h"

#include <QBuffer>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <vector>

namespace platform
{

namespace
{

// These are the sheet bounds: 1048576 rows and 16384 columns, the last being column XFD.
// Zero-based positions must stay below them.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// The zip package and its parts, found by name without regard to case as the format asks.
class Package
{
public:
    // content_ is declared before buffer_ and zip_, so it is initialised first, and the buffer
    // reads this object's own copy of the bytes.
    explicit Package(const QByteArray &content) : content_(content), buffer_(&content_), zip_(&buffer_)
    {
        // The buffer must be open before QuaZip can read the archive from it.
        buffer_.open(QIODevice::ReadOnly);
        if (!zip_.open(QuaZip::mdUnzip))
            throw Error(QStringLiteral("ce n'est pas une archive zip lisible"));
        // Keys are lower-cased. If two entries differ only in case, the later one in the list
        // replaces the earlier.
        for (const QString &name : zip_.getFileNameList())
            names_.insert(name.toLower(), name);
    }

    bool has(const QString &part) const { return names_.contains(part.toLower()); }

    // The part opened for reading; raises platform::Error when it is missing.
    std::unique_ptr<QuaZipFile> open(const QString &part)
    {
        const auto found = names_.constFind(part.toLower());
        // The stored name, not the lower-cased key, selects the zip entry, because the key may
        // differ from it in case.
        if (found == names_.cend() || !zip_.setCurrentFile(*found))
            throw Error(QStringLiteral("la partie %1 est absente du classeur").arg(part));
        // The QuaZipFile reads the current entry of zip_, so the Package must outlive the returned
        // file.
        auto file = std::make_unique<QuaZipFile>(&zip_);
        if (!file->open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("la partie %1 est illisible (code zip %2)").arg(part).arg(file->getZipError()));
        return file;
    }

private:
    QByteArray content_;
    QBuffer buffer_;
    QuaZip zip_;
    QHash<QString, QString> names_; // lower-case name -> name in the zip
};

// A part's folder ("xl/" for "xl/workbook.xml", "" for the package's root).
QString folderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    // The folder keeps its trailing slash, so that a name can simply be appended to it.
    return slash < 0 ? QString() : part.left(slash + 1);
}

// The part that a relationship of `source` targets: relative to the source's folder, or absolute from the root.
QString resolve(const QString &source, const QString &target)
{
    // Targets may be percent-encoded, so "sheet%201.xml" is looked up as "sheet 1.xml".
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    // For example, "worksheets/sheet1.xml" from "xl/workbook.xml" becomes
    // "xl/worksheets/sheet1.xml". "/xl/styles.xml" is taken from the root, and its leading empty
    // segment is dropped below.
    const QString path = decoded.startsWith(QLatin1Char('/')) ? decoded : folderOf(source) + decoded;
    QStringList segments;
    for (const QString &segment : path.split(QLatin1Char('/'))) {
        // ".." pops the previous segment, so "xl/worksheets/../media/a.png" ends as
        // "xl/media/a.png". Empty and "." segments are dropped.
        if (segment == QLatin1String(".."))
            segments.removeLast();
        else if (!segment.isEmpty() && segment != QLatin1String("."))
            segments.append(segment);
    }
    return segments.join(QLatin1Char('/'));
}

// The relationships part of a part ("xl/_rels/workbook.xml.rels"; "_rels/.rels" for the package itself).
QString relationshipsOf(const QString &part)
{
    // For example, "xl/workbook.xml" gives "xl/" + "_rels/" + "workbook.xml" + ".rels". The root's
    // own relationships part is chosen by the caller instead.
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(folderOf(part).size()) + QStringLiteral(".rels");
}

// Looking up a missing id in a QHash of these yields one with both fields empty, which
// readWorkbook relies on.
struct Relationship {
    QString type; // the last word of the type's URI: "officeDocument", "worksheet", "sharedStrings", "styles"
    QString part;
};

// This is called after each read loop. QXmlStreamReader stops at the first error, so the part's
// name, the message and the line are reported together.
void throwIfBroken(const QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError())
        throw Error(QStringLiteral("la partie %1 est incorrecte (%2, ligne %3)")
                        .arg(part, xml.errorString())
                        .arg(xml.lineNumber()));
}

// The attribute of a namespace (r:id): the first attribute of that local name with a namespace.
QString qualifiedAttribute(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    // Only the local name and the presence of a namespace are checked, not the prefix. An
    // un-prefixed "id" is therefore ignored.
    for (const QXmlStreamAttribute &attribute : attributes)
        if (attribute.name() == name && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    return {};
}

bool isTrue(QStringView value)
{
    // Anything other than "1" or "true" is false, including "0", "false" and an empty value.
    return value == QLatin1String("1") || value == QLatin1String("true");
}

// Characters that Open XML text writes as "_xHHHH_" (a carriage return is "_x000D_").
QString unescaped(const QString &text)
{
    // Text without "_x" is returned unchanged, with no copy built.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape needs seven characters: '_', 'x', four hex digits and '_'. Requiring i + 6 <
        // size keeps the closing index in range. "_x000D_" becomes U+000D, and i jumps to the
        // closing underscore before the loop's increment. "_xzzzz_" fails the hex parse and is
        // kept as it is.
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() && text.at(i + 1) == QLatin1Char('x') &&
            text.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                result.append(QChar(code));
                i += 6;
                continue;
            }
        }
        result.append(text.at(i));
    }
    return result;
}

// The text of a string item (<si>) or inline string (<is>): its <t>, or the <t> of each of its runs; phonetic
// readings (<rPh>) are not part of it. The reader is on the item's start and ends on its end.
QString richText(QXmlStreamReader &xml)
{
    QString text;
    // The item's own name is remembered so the loop stops at its matching end tag, whether it is
    // <si> or <is>.
    const QString item = xml.name().toString();
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement() && xml.name() == item)
            break;
        if (!xml.isStartElement())
            continue;
        // The loop descends into runs (<r>), so each run's <t> is appended in document order. Run
        // formatting (<rPr>) and phonetic text are skipped whole.
        if (xml.name() == QLatin1String("t"))
            text += xml.readElementText();
        else if (xml.name() == QLatin1String("rPh") || xml.name() == QLatin1String("rPr"))
            xml.skipCurrentElement();
    }
    // Escapes are decoded after the runs are joined, so the result is decoded text.
    return unescaped(text);
}

// "XFD1048576" -> row 1048575, column 16383; false for a text that is no cell of a sheet.
bool cellAddress(QStringView reference, int &row, int &column)
{
    // Letters build a base-26 column number, with A=1 through Z=26. For "B3", c=2 and r=3, which
    // gives row 2 and column 1.
    qsizetype i = 0;
    qint64 c = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i) {
        const char16_t letter = reference.at(i).toUpper().unicode();
        // Letters outside A–Z are rejected, even though isLetter accepts them. Stopping once c
        // exceeds MaxColumns keeps a long run of letters from overflowing.
        if (letter < u'A' || letter > u'Z' || c > MaxColumns)
            return false;
        c = c * 26 + (letter - u'A' + 1);
    }
    bool ok = false;
    // The rest must parse as an integer from 1 to MaxRows. "A0", "A" and a reference with no
    // letters such as "3" all return false.
    const qint64 r = reference.mid(i).toLongLong(&ok);
    if (i == 0 || !ok || r < 1 || r > MaxRows || c > MaxColumns)
        return false;
    row = int(r - 1);
    column = int(c - 1);
    return true;
}

} // namespace

// Shared by all readSheet calls. The package stays open for the workbook's life, and strings and
// dateStyles are filled at most once.
struct XlsxWorkbook::Parts {
    explicit Parts(const QByteArray &content) : package(content) {}

    Package package;
    QStringList names;
    QStringList sheetParts; // the part of each sheet, empty for one that holds no cells (a chart sheet)
    QString sharedStringsPart;
    QString stylesPart;
    // This is the day from which serial date numbers count. readWorkbook replaces it when the
    // workbook sets date1904.
    QDate origin{1899, 12, 30};

    bool stringsRead = false;
    std::vector<QString> strings;
    bool stylesRead = false;
    // Indexed by position among the <xf> entries of <cellXfs>, which is what a cell's "s"
    // attribute refers to.
    std::vector<bool> dateStyles; // by cell format (the "s" of a cell)

    QHash<QString, Relationship> relationships(const QString &part);
    void readWorkbook();
    void readStrings();
    void readStyles();
    SheetCell cellOf(QStringView type, const QString &value, bool hasValue, const QString &formula, bool hasFormula,
                     const QString &inlineText, int style, const QString &part);
};

QHash<QString, Relationship> XlsxWorkbook::Parts::relationships(const QString &part)
{
    QHash<QString, Relationship> found;
    // An empty part means the package itself, whose relationships live at the root.
    const QString rels = part.isEmpty() ? QStringLiteral("_rels/.rels") : relationshipsOf(part);
    // A part with no relationships part yields an empty map, not an error.
    if (!package.has(rels))
        return found;
    auto file = package.open(rels);
    QXmlStreamReader xml(file.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // External targets are not parts of the package, so their ids are left out and look up as
        // empty.
        if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        const QString type = attributes.value(QLatin1String("Type")).toString();
        // Keyed by Id, so a repeated Id keeps only the last entry. A Type ending in "/worksheet"
        // is stored as "worksheet".
        found.insert(attributes.value(QLatin1String("Id")).toString(),
                     {type.section(QLatin1Char('/'), -1), resolve(part, attributes.value(QLatin1String("Target")).toString())});
    }
    throwIfBroken(xml, rels);
    return found;
}

void XlsxWorkbook::Parts::readWorkbook()
{
    QString workbook;
    for (const Relationship &relationship : relationships(QString()))
        if (relationship.type == QLatin1String("officeDocument"))
            workbook = relationship.part;
    // Without an officeDocument relationship there is no workbook part to read.
    if (workbook.isEmpty())
        throw Error(QStringLiteral("le paquet ne désigne aucun classeur (_rels/.rels)"));
    // The workbook's relationships give both the shared-strings and styles parts and, through
    // r:id, each sheet's part.
    const QHash<QString, Relationship> parts = relationships(workbook);
    for (const Relationship &relationship : parts) {
        if (relationship.type == QLatin1String("sharedStrings"))
            sharedStringsPart = relationship.part;
        else if (relationship.type == QLatin1String("styles"))
            stylesPart = relationship.part;
    }
    auto file = package.open(workbook);
    QXmlStreamReader xml(file.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            // Serial dates count from the 1904 origin only when date1904 is "1" or "true".
            if (isTrue(xml.attributes().value(QLatin1String("date1904"))))
                origin = QDate(1904, 1, 1);
        } else if (xml.name() == QLatin1String("sheet")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // An r:id that is absent or unknown gives an empty Relationship.
            const Relationship sheet = parts.value(qualifiedAttribute(attributes, QLatin1String("id")));
            // names and sheetParts grow together in document order, so an index into sheetNames()
            // is an index into sheetParts. A worksheet stores its part, a missing relationship
            // stores "" (reported by readSheet), and any other kind stores "-".
            names << attributes.value(QLatin1String("name")).toString();
            // a sheet whose relationship is missing is said when it is read
            sheetParts << (sheet.type == QLatin1String("worksheet") || sheet.part.isEmpty() ? sheet.part
                                                                                            : QString(u'-'));
        }
    }
    throwIfBroken(xml, workbook);
}

void XlsxWorkbook::Parts::readStrings()
{
    // The flag is set before reading, so the part is read at most once per workbook.
    stringsRead = true;
    // With no shared-strings part, strings stays empty, and any later "s" cell raises an error in
    // cellOf.
    if (sharedStringsPart.isEmpty())
        return;
    auto file = package.open(sharedStringsPart);
    QXmlStreamReader xml(file.get());
    while (!xml.atEnd()) {
        // <si> items are stored in file order, so a cell's "s" value is their index.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.push_back(richText(xml));
    }
    throwIfBroken(xml, sharedStringsPart);
}

void XlsxWorkbook::Parts::readStyles()
{
    stylesRead = true;
    if (stylesPart.isEmpty())
        return;
    auto file = package.open(stylesPart);
    QXmlStreamReader xml(file.get());
    QHash<qulonglong, QByteArray> codes; // number formats of the file, by identifier
    // <xf> also appears under <cellStyleXfs>. Only those inside <cellXfs> are counted, so that
    // indexes match the cells' "s".
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The end tag is checked before the start-element filter below, which would otherwise skip
        // it.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt"))
            codes.insert(attributes.value(QLatin1String("numFmtId")).toULongLong(),
                         attributes.value(QLatin1String("formatCode")).toString().toUtf8());
        else if (xml.name() == QLatin1String("cellXfs"))
            inCellFormats = true;
        else if (inCellFormats && xml.name() == QLatin1String("xf")) {
            const qulonglong id = attributes.value(QLatin1String("numFmtId")).toULongLong();
            // A missing numFmtId reads as 0. An id the file does not define yields an empty code,
            // leaving isDateFormat to judge by id alone.
            const QByteArray code = codes.value(id);
            dateStyles.push_back(sheetcells::isDateFormat(id, std::string_view(code.constData(), code.size())));
            // The <xf>'s children are skipped, so nested elements cannot be mistaken for formats.
            xml.skipCurrentElement();
        }
    }
    throwIfBroken(xml, stylesPart);
}

SheetCell XlsxWorkbook::Parts::cellOf(QStringView type, const QString &value, bool hasValue, const QString &formula,
                                      bool hasFormula, const QString &inlineText, int style, const QString &part)
{
    if (type == QLatin1String("inlineStr"))
        return sheetcells::text(inlineText);
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qulonglong index = value.toULongLong(&ok);
        // For "s" with value "3", the text is strings[3]. A non-number, or an index past the end,
        // raises an error.
        if (!ok || index >= strings.size())
            throw Error(QStringLiteral("%1 : la chaîne partagée n° %2 n'existe pas").arg(part, value));
        return sheetcells::text(strings[index]);
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return hasValue || !hasFormula ? sheetcells::text(unescaped(value)) : sheetcells::formula(formula);
    // Numeric and boolean cells whose formula has no cached result, for example
    // <c><f>SUM(A1:A3)</f></c>, become formula cells.
    if (hasFormula && value.isEmpty())
        return sheetcells::formula(formula);
    // A blank or whitespace-only value gives a default SheetCell.
    if (value.trimmed().isEmpty())
        return {};
    if (type == QLatin1String("b"))
        return sheetcells::number(isTrue(value) ? 1 : 0);
    if (type == QLatin1String("d")) {
        // The value is first read as an ISO date-time, then as a bare date at midnight. If neither
        // parses, it is kept as text.
        QDateTime at = QDateTime::fromString(value, Qt::ISODateWithMs);
        if (!at.isValid())
            at = QDateTime(QDate::fromString(value, Qt::ISODate), QTime(0, 0));
        if (!at.isValid())
            return sheetcells::text(value);
        // The serial is whole days from the origin plus the fraction of the day, so a time of
        // 06:00 adds 0.25.
        return sheetcells::date(double(origin.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0,
                                origin);
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return sheetcells::text(value);
    // The number is a date only when its style index is in range and that format was flagged as a
    // date. Otherwise it stays a plain number.
    const bool isDate = style >= 0 && std::size_t(style) < dateStyles.size() && dateStyles[std::size_t(style)];
    return isDate ? sheetcells::date(number, origin) : sheetcells::number(number);
}

XlsxWorkbook::XlsxWorkbook(const QByteArray &content) : parts_(std::make_unique<Parts>(content))
{
    // The workbook structure is read eagerly, so a package without a workbook fails at
    // construction.
    parts_->readWorkbook();
}

XlsxWorkbook::~XlsxWorkbook() = default;

bool XlsxWorkbook::isOpenXmlPackage(const QByteArray &content)
{
    // Checking the zip signature first avoids building a Package for bytes that cannot be one.
    if (!content.startsWith("PK"))
        return false;
    try {
        // An unreadable archive raises Error in Package, and that is turned into false here.
        return Package(content).has(QStringLiteral("[Content_Types].xml"));
    } catch (const Error &) {
        return false;
    }
}

QStringList XlsxWorkbook::sheetNames() const
{
    return parts_->names;
}

SheetData XlsxWorkbook::readSheet(int index)
{
    Parts &p = *parts_;
    SheetData sheet;
    // An out-of-range index yields an empty part and so raises the missing-relationship error
    // below.
    const QString part = p.sheetParts.value(index);
    if (part == QStringLiteral("-"))
        return sheet; // a chart or dialog sheet: no cells
    if (part.isEmpty())
        throw Error(QStringLiteral("le classeur ne dit pas où sont ses cellules (relation absente)"));
    // Strings and styles are loaded only here, once, after chart sheets have returned, and before
    // the sheet part is opened.
    if (!p.stringsRead)
        p.readStrings();
    if (!p.stylesRead)
        p.readStyles();
    auto file = p.package.open(part);
    QXmlStreamReader xml(file.get());
    // Both start at -1, so the first row or cell without a number becomes 0.
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            // rows and cells without their number follow the one before
            bool ok = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // For example, <row r="5"> sets row 4, and a following <row> without r becomes row 5.
            // Each row restarts its columns.
            row = ok ? number - 1 : row + 1;
            column = -1;
            if (row < 0 || row >= MaxRows)
                throw Error(QStringLiteral("%1 : ligne %2 hors de la feuille").arg(part).arg(row + 1));
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView reference = attributes.value(QLatin1String("r"));
        if (reference.isEmpty()) {
            // A cell without r takes the next column on the current row. A cell before any <row>
            // has row -1 and raises an error.
            ++column;
            if (row < 0 || column >= MaxColumns)
                throw Error(QStringLiteral("%1 : cellule hors de la feuille").arg(part));
        } else if (!cellAddress(reference, row, column)) {
            throw Error(QStringLiteral("%1 : référence de cellule incorrecte « %2 »").arg(part, reference));
        }
        const QString type = attributes.value(QLatin1String("t")).toString();
        bool styled = false;
        // A cell without "s" is passed style 0, the workbook's first cell format.
        const int style = attributes.value(QLatin1String("s")).toInt(&styled);
        QString value;
        QString formula;
        QString inlineText;
        bool hasValue = false;
        bool hasFormula = false;
        // This visits each child of <c> until its end tag. Children other than v, f and is are
        // skipped whole.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("f")) {
                formula = xml.readElementText();
                hasFormula = true;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = richText(xml);
            } else {
                xml.skipCurrentElement();
            }
        }
        sheet.set(row, column,
                  p.cellOf(type, value, hasValue, formula, hasFormula, inlineText, styled ? style : 0, part));
    }
    throwIfBroken(xml, part);
    return sheet;
}

} // namespace platform
