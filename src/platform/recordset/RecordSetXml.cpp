// The XML data-packet format of the record set:
// <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="variable" fieldtype="string" WIDTH="12"/>…
// </FIELDS><PARAMS/></METADATA><ROWDATA><ROW variable="vFBPath" data="…"/>…</ROWDATA></DATAPACKET>
// One attribute per non-null value; dates "20180315", date-times "20180315T14:02:11000", booleans
// "TRUE"/"FALSE", numbers with ".", blobs in base64, memos as plain text.
#include "platform/Error.h"
#include "platform/recordset/FieldValue.h"
#include "platform/recordset/RecordSet.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace platform
{

namespace
{

// One FIELD element of METADATA as read from a file; size is only filled in for String fields and
// stays 0 for every other type.
struct FieldMeta {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
};

// The parsed packet: field descriptions in file order, and each ROW's raw attributes, which
// loadFromXml decodes later once it knows where each field goes.
struct Packet {
    std::vector<FieldMeta> fields;
    std::vector<QXmlStreamAttributes> rows;
};

// Every malformed-packet path ends here, so readers of the packet never return partial results;
// the platform::Error carries the reason in its message.
[[noreturn]] void badPacket(const QString &why)
{
    throw Error(QStringLiteral("Fichier de données incorrect : %1").arg(why));
}

// A field name as the name of a ROW attribute: characters that an XML name cannot hold become _xHHHH_
// ("N° client" gives N_x00B0__x0020_client), so that any field name survives a save and a load.
QString attributeName(const QString &fieldName)
{
    // Each character is checked on its own: letters and '_' are valid anywhere, while digits, '-'
    // and '.' are valid only after the first character. For example "2e" gives "_x0032_e", because
    // the leading digit is escaped.
    QString out;
    for (int i = 0; i < fieldName.size(); ++i) {
        const QChar c = fieldName.at(i);
        const bool valid = c.isLetter() || c == QLatin1Char('_') ||
                           (i > 0 && (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')));
        // The code is the UTF-16 unit in four upper-case hex digits, so a character outside the
        // BMP is escaped as its two surrogate units.
        const QString code = QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        out += valid ? QString(c) : QStringLiteral("_x%1_").arg(code);
    }
    return out;
}

// Writes the fieldtype attribute, plus WIDTH, DECIMALS or SUBTYPE where the type needs them.
// typeOf maps each name written here back to the same FieldType.
void writeFieldType(QXmlStreamWriter &w, const Field &f)
{
    // Memo, Blob and Graphic all share the bin.hex type, and only SUBTYPE tells them apart on
    // load.
    auto binary = [&](const char *subtype) {
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("bin.hex"));
        w.writeAttribute(QStringLiteral("SUBTYPE"), QLatin1String(subtype));
    };
    switch (f.type()) {
    case FieldType::Integer:
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("i4"));
        break;
    case FieldType::LargeInt:
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("i8"));
        break;
    case FieldType::String:
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("string"));
        // A String field of size 0 gets no WIDTH, which fieldMetaOf reads back as size 0.
        if (f.size() > 0)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.size()));
        break;
    case FieldType::Float:
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("r8"));
        break;
    case FieldType::Currency:
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("fixed"));
        // Currency is always described as 19 digits with 4 decimals, whatever the value.
        w.writeAttribute(QStringLiteral("DECIMALS"), QStringLiteral("4"));
        w.writeAttribute(QStringLiteral("WIDTH"), QStringLiteral("19"));
        break;
    case FieldType::Date:
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("date"));
        break;
    case FieldType::DateTime:
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("dateTime"));
        break;
    case FieldType::Time:
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("time"));
        break;
    case FieldType::Boolean:
        w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("boolean"));
        break;
    case FieldType::Memo:
        binary("Text");
        break;
    case FieldType::Blob:
        binary("Binary");
        break;
    case FieldType::Graphic:
        binary("Graphics");
        break;
    }
}

// Turns a non-null value into its attribute text; decode reverses each form for the same type.
QString encode(FieldType type, const QVariant &v)
{
    switch (type) {
    case FieldType::Float:
        // The shortest text that reads back as the same double, with "." whatever the locale.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Currency:
        return v.value<Currency>().toPlainString(QLatin1Char('.'));
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    case FieldType::DateTime:
        // zzz gives the milliseconds in three digits, so the time part always has the 11
        // characters that timeOf expects.
        return v.toDateTime().toString(QStringLiteral("yyyyMMdd'T'HH:mm:sszzz"));
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:sszzz"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Blob:
    case FieldType::Graphic:
        return QString::fromLatin1(v.toByteArray().toBase64());
    default:
        // Integer, LargeInt, String and Memo are written as their plain text.
        return v.toString();
    }
}

FieldType typeOf(const QXmlStreamAttributes &a)
{
    // Only fieldtype is compared without regard to case; SUBTYPE must match exactly.
    const QString t = a.value(QLatin1String("fieldtype")).toString().toLower();
    const QString subtype = a.value(QLatin1String("SUBTYPE")).toString();
    if (t == QLatin1String("string") || t == QLatin1String("string.uni"))
        return FieldType::String;
    if (t == QLatin1String("i1") || t == QLatin1String("i2") || t == QLatin1String("i4") || t == QLatin1String("ui1") ||
        t == QLatin1String("ui2") || t == QLatin1String("ui4"))
        return FieldType::Integer;
    if (t == QLatin1String("i8") || t == QLatin1String("ui8"))
        return FieldType::LargeInt;
    // An r8 or r4 with SUBTYPE Money is read as Currency; any other subtype gives Float.
    if (t == QLatin1String("r8") || t == QLatin1String("r4"))
        return subtype == QLatin1String("Money") ? FieldType::Currency : FieldType::Float;
    if (t == QLatin1String("fixed") || t == QLatin1String("fixedfmt"))
        return FieldType::Currency;
    if (t == QLatin1String("date"))
        return FieldType::Date;
    if (t == QLatin1String("datetime") || t == QLatin1String("sqldatetime"))
        return FieldType::DateTime;
    if (t == QLatin1String("time"))
        return FieldType::Time;
    if (t == QLatin1String("boolean"))
        return FieldType::Boolean;
    if (t == QLatin1String("bin.hex")) {
        if (subtype == QLatin1String("Text") || subtype == QLatin1String("WideText"))
            return FieldType::Memo;
        // Any bin.hex subtype other than Text, WideText or Graphics, including none at all, gives
        // Blob.
        return subtype == QLatin1String("Graphics") ? FieldType::Graphic : FieldType::Blob;
    }
    // badPacket is [[noreturn]], so an unknown type never falls off the end of the function.
    badPacket(QStringLiteral("type de champ « %1 » inconnu").arg(t));
}

FieldMeta fieldMetaOf(const QXmlStreamAttributes &a)
{
    FieldMeta m;
    m.name = a.value(QLatin1String("attrname")).toString();
    if (m.name.isEmpty())
        badPacket(QStringLiteral("champ sans nom"));
    m.type = typeOf(a);
    if (m.type == FieldType::String) {
        m.size = a.value(QLatin1String("WIDTH")).toInt();
        // For string.uni the WIDTH is halved to get the size. For example, WIDTH="40" gives a size
        // of 20.
        if (a.value(QLatin1String("fieldtype")).compare(QLatin1String("string.uni"), Qt::CaseInsensitive) == 0)
            m.size /= 2;
    }
    return m;
}

QTime timeOf(const QString &text)
{
    // "14:02:11" followed by the milliseconds in three digits
    const QTime t = QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss"));
    if (!t.isValid() || text.size() == 8)
        return t;
    bool ok = false;
    const int ms = text.mid(8).toInt(&ok);
    // Anything after the seconds must be exactly three digits. For example, "14:02:11250" gives
    // 14:02:11.250, while "14:02:1125" is an invalid QTime, which the caller rejects.
    return ok && text.size() == 11 ? t.addMSecs(ms) : QTime();
}

QVariant decode(FieldType type, const QString &text)
{
    // ok starts true, so String and Memo, which cannot fail, need no check.
    bool ok = true;
    QVariant v;
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        // Both integer types are held as qint64 here; loadFromXml's coerce turns the value into
        // the field's own form.
        v = text.toLongLong(&ok);
        break;
    case FieldType::Float:
        v = text.toDouble(&ok);
        break;
    case FieldType::Currency: {
        const auto c = Currency::tryParse(text);
        ok = c.has_value();
        v = ok ? QVariant::fromValue(*c) : QVariant();
        break;
    }
    case FieldType::Date:
        v = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        ok = v.toDate().isValid();
        break;
    case FieldType::DateTime: {
        const QDate d = QDate::fromString(text.left(8), QStringLiteral("yyyyMMdd"));
        // The time starts at index 9, after the "T". A bare "20180315" gives midnight, and a ninth
        // character other than 'T' rejects the value.
        const QTime t = text.size() > 9 ? timeOf(text.mid(9)) : QTime(0, 0);
        ok = d.isValid() && t.isValid() && (text.size() == 8 || text.at(8) == QLatin1Char('T'));
        v = QDateTime(d, t);
        break;
    }
    case FieldType::Time:
        v = timeOf(text);
        ok = v.toTime().isValid();
        break;
    case FieldType::Boolean: {
        const auto b = fieldvalue::parseBoolean(text);
        ok = b.has_value();
        v = b.value_or(false);
        break;
    }
    case FieldType::Blob:
    case FieldType::Graphic: {
        // Decoding aborts on any invalid base64 character, so bad data raises an error instead of
        // being silently cut.
        auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        ok = static_cast<bool>(r);
        v = r.decoded;
        break;
    }
    case FieldType::String:
    case FieldType::Memo:
        v = text;
        break;
    }
    // One bad value rejects the whole packet.
    if (!ok)
        badPacket(QStringLiteral("valeur « %1 » incorrecte").arg(text));
    return v;
}

Packet readPacket(const QByteArray &xml)
{
    Packet p;
    QXmlStreamReader r(xml);
    // The root element must be DATAPACKET; everything inside it is scanned flat.
    if (!r.readNextStartElement() || r.name() != QLatin1String("DATAPACKET"))
        badPacket(QStringLiteral("élément DATAPACKET absent"));
    bool sawFields = false;
    while (!r.atEnd()) {
        r.readNext();
        // FIELD and ROW are taken wherever they appear under the root, whatever their parent
        // element.
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("FIELDS"))
            sawFields = true;
        else if (r.name() == QLatin1String("FIELD"))
            p.fields.push_back(fieldMetaOf(r.attributes()));
        else if (r.name() == QLatin1String("ROW"))
            p.rows.push_back(r.attributes());
    }
    // When the XML is malformed, readNext stops the loop at the error and the error is reported
    // here.
    if (r.hasError())
        badPacket(r.errorString());
    // A packet with an empty FIELDS element still passes this check.
    if (!sawFields)
        badPacket(QStringLiteral("élément METADATA/FIELDS absent"));
    return p;
}

} // namespace

QByteArray RecordSet::saveToXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // The second argument writes standalone="yes" in the XML declaration.
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (const auto &f : fields_) {
        // Calculated fields are neither described nor stored; they are computed again after
        // loading.
        if (f->isCalculated())
            continue;
        w.writeStartElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), f->name());
        writeFieldType(w, *f);
        w.writeEndElement();
    }
    w.writeEndElement(); // FIELDS
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    // Rows come from records_ in natural order, so the filter, the current index and a record
    // still being inserted do not affect what is written. Values are read from each record, so
    // edits not yet posted are not saved.
    for (const auto &r : records_) {
        w.writeStartElement(QStringLiteral("ROW"));
        for (const auto &f : fields_) {
            const QVariant v = r->values.value(f->index());
            // A null value writes no attribute, which a later load reads back as null.
            if (!f->isCalculated() && !v.isNull())
                w.writeAttribute(attributeName(f->name()), encode(f->type(), v));
        }
        w.writeEndElement();
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    w.writeEndDocument();
    return out;
}

void RecordSet::loadFromXml(const QByteArray &xml)
{
    // The whole packet is read and decoded before the set is touched, so a bad file raises while
    // the current contents stay intact.
    const Packet packet = readPacket(xml);
    // Where each field of the file goes: a field of this set by name, or a new field when the set has none.
    struct Target {
        FieldType fileType;
        int index = -1;
        FieldType type;
        int size;
        QString name;
    };
    // With no fields defined, the file's fields are created in file order, so file field i becomes
    // index i.
    const bool defineFromFile = fields_.empty();
    QHash<QString, Target> targets;
    for (std::size_t i = 0; i < packet.fields.size(); ++i) {
        const FieldMeta &m = packet.fields[i];
        Target t{m.type, static_cast<int>(i), m.type, m.size, m.name};
        if (!defineFromFile) {
            const Field *f = findField(m.name);
            // A file field with no match in the set, or one that matches a calculated field, gets
            // index -1: its values are still decoded to check the file, then dropped.
            t.index = f && !f->isCalculated() ? f->index() : -1;
            t.type = f ? f->type() : m.type;
            t.size = f ? f->size() : m.size;
        }
        targets.insert(attributeName(m.name), t);
    }
    // When the set's own fields are used, rows are as wide as fieldCount, and fields the file
    // lacks, including calculated ones, stay null.
    const int width = defineFromFile ? static_cast<int>(packet.fields.size()) : fieldCount();
    std::vector<QVector<QVariant>> rows;
    for (const QXmlStreamAttributes &row : packet.rows) {
        QVector<QVariant> values(width);
        for (const QXmlStreamAttribute &a : row) {
            // Targets are keyed by the escaped attribute name that saveToXml writes, and
            // attributes that match no field are ignored.
            const auto it = targets.constFind(a.name().toString());
            if (it == targets.constEnd())
                continue;
            const QVariant value = decode(it->fileType, a.value().toString()); // checks the file throughout
            if (it->index >= 0)
                values[it->index] = fieldvalue::coerce(it->type, it->size, value, it->name);
        }
        rows.push_back(std::move(values));
    }
    // When a close handler aborts, the load stops here and nothing changes.
    if (!close())
        return;
    if (defineFromFile)
        for (const FieldMeta &m : packet.fields)
            defineField(m.name, m.type, m.size, false);
    for (auto &values : rows) {
        auto record = newRecord();
        record->values.assign(values);
        // A null second argument adds the record at the end, so file order becomes natural order.
        insertRecord(std::move(record), nullptr);
    }
    // open() builds the view and fires the open events, and afterOpen runs with the loaded records
    // in place.
    open();
}

void RecordSet::loadFromFile(const QString &path)
{
    QFile file(path);
    // The whole file is read into memory before it is parsed.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Impossible de lire le fichier %1 : %2").arg(path, file.errorString()));
    loadFromXml(file.readAll());
}

void RecordSet::saveToFile(const QString &path, FileAccess access) const
{
    const QByteArray xml = saveToXml();
    // QSaveFile writes to a temporary file, and only commit() replaces the target. If commit is
    // skipped, the temporary file is discarded and the old file is kept.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok && access == FileAccess::OwnerOnly)
        ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ok = ok && file.write(xml) == xml.size();
    if (!ok || !file.commit())
        throw Error(QStringLiteral("Impossible d'enregistrer le fichier %1 : %2").arg(path, file.errorString()));
}

} // namespace platform
