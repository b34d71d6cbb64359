/*
 * Prints the delivery envelope. It checks that the order has a current record, opens the ODT
 * template, and gives each bookmark listed in kLines the text of its column. The copy is saved
 * under a numbered name in the user's temp folder and, optionally, opened by the desktop. Every
 * failure (no record, missing template, a folder that cannot be created, no application to open
 * it) is raised as platform::Error with a French message.
 */
#include "deliveries/envelope/EnvelopeFret.h"

#include "session/AppValues.h"
#include "platform/Error.h"
#include "platform/desktop/Desktop.h"
#include "platform/office/OdtDocument.h"
#include "platform/recordset/RecordSet.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace deliveries
{

namespace
{

// What goes after each bookmark of the envelope: the order's column, with a label before it when the value is
// not empty.
struct EnvelopeLine {
    const char *bookmark;
    const char *field;
    const char *label;
};

// Each entry gives a bookmark, its source column and its label; a bookmark missing from the
// template is skipped, so a template may use any subset.
const EnvelopeLine kLines[] = {
    {"nbColis", "C_NOMBRE_COLIS", ""},
    {"poids", "C_POIDS", ""},
    {"lineaire", "C_DIMENSION", ""},
    {"horaire", "L_HORAIRES", ""},
    {"infos1", "L_INFOS_1", ""},
    {"infos2", "L_INFOS_2", ""},
    {"tel", "L_TELEPHONE", "Téléphone : "},
    {"fax", "L_TELECOPIE", "Télécopie : "},
    {"date", "S_DATE_CREATION", ""},
    {"nom", "L_NOM", ""},
    {"rue1", "L_RUE_1", ""},
    {"rue2", "L_RUE_2", ""},
    {"transporteur", "T_NOM", ""},
    {"dep", "L_CODE_POSTAL", ""},
    {"ville", "L_VILLE", ""},
    {"pays", "L_PAYS", ""},
};

// The value as the envelope shows it: dates in the French short form, numbers with a decimal comma.
QString envelopeText(const platform::Field &field)
{
    // Null gives an empty text, which fillEnvelope treats as nothing to insert.
    if (field.isNull())
        return QString();
    const QLocale locale = platform::frenchLocale();
    switch (field.type()) {
    case platform::FieldType::Date:
    case platform::FieldType::DateTime: {
        const QDate date = field.asDate();
        // A date equal to platform::ZeroDate counts as unset and prints nothing.
        return date.isValid() && date != platform::ZeroDate ? locale.toString(date, QLocale::ShortFormat) : QString();
    }
    case platform::FieldType::Integer:
    case platform::FieldType::LargeInt:
        return QString::number(field.asInt64());
    case platform::FieldType::Float:
    case platform::FieldType::Currency: {
        // Numbers keep the decimal comma but drop the thousands separator and use only the digits
        // needed: 1234.5 shows as "1234,5".
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(field.asFloat(), 'f', QLocale::FloatingPointShortest);
    }
    default:
        return field.asString();
    }
}

void checkOrder(const platform::RecordSet &order)
{
    if (!order.isActive() || order.isEmpty())
        throw platform::Error(QStringLiteral("Il n'y a pas de livraison à imprimer sur l'enveloppe."));
}

void fillEnvelope(platform::OdtDocument &document, const platform::RecordSet &order)
{
    // The template's bookmarks are read once, before any insertion.
    const QStringList present = document.bookmarks();
    for (const EnvelopeLine &line : kLines) {
        const QString bookmark = QString::fromUtf8(line.bookmark);
        if (!present.contains(bookmark))
            continue;
        const QString value = envelopeText(order.field(QString::fromUtf8(line.field)));
        // Blank values are left out together with their label, so an empty L_TELECOPIE prints no
        // lone "Télécopie : ".
        if (!value.trimmed().isEmpty())
            document.insertAfterBookmark(bookmark, QString::fromUtf8(line.label) + value);
    }
}

QString userFolder(const AppValues &values)
{
    const QString folder = values.adUserPath;
    // Without a configured user path, the folder falls back to a subfolder of the roaming data
    // folder.
    return folder.isEmpty() ? platform::roamingDataFolder() + QStringLiteral("Cadrelle_Datas/") : folder;
}

// The user folder + "temp/", created when missing.
QString tempFolder(const AppValues &values)
{
    const QString folder = userFolder(values) + QStringLiteral("temp/");
    if (!QDir().mkpath(folder))
        throw platform::Error(
            QStringLiteral("Impossible de créer le dossier « %1 ».").arg(QDir::toNativeSeparators(folder)));
    return folder;
}

void openSaved(const QString &path)
{
    if (!platform::openWithDesktop(path))
        throw platform::Error(
            QStringLiteral("Aucune application n'a pu ouvrir l'enveloppe « %1 ».").arg(QDir::toNativeSeparators(path)));
}

} // namespace

QString EnvelopeTemplatePath(const AppValues &values)
{
    // An empty adAppli falls back to the program's resource folder.
    const QString folder = values.adAppli.isEmpty() ? platform::resourceFolder() : values.adAppli;
    return folder + QStringLiteral("EnvDL.odt");
}

QString PrintEnvelope(const platform::RecordSet &order, AppValues &values, bool openDocument)
{
    return PrintEnvelopeFromTemplate(order, EnvelopeTemplatePath(values), values, openDocument);
}

QString PrintEnvelopeFromTemplate(const platform::RecordSet &order, const QString &templatePath, AppValues &values,
                                  bool openDocument)
{
    // The record is checked before the template, so an empty order is reported first.
    checkOrder(order);
    if (!QFileInfo(templatePath).isFile())
        throw platform::Error(QStringLiteral("Le modèle d'enveloppe « %1 » est introuvable.")
                                  .arg(QDir::toNativeSeparators(templatePath)));
    platform::OdtDocument document(templatePath);
    // The counter is raised before the name is built: with aPrint at 4 the copy is EnvDLrec5.odt,
    // and it stays raised even when a later step throws.
    ++values.aPrint;
    const QString path = tempFolder(values) + QStringLiteral("EnvDLrec%1.odt").arg(values.aPrint);
    // The document is filled in memory, then saved under the new path.
    fillEnvelope(document, order);
    document.saveAs(path);
    if (openDocument)
        openSaved(path);
    return path;
}

} // namespace deliveries
