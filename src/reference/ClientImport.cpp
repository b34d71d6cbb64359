#include "reference/ClientImport.h"

#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/office/SpreadsheetReader.h"
#include "reference/TCDSEntreprises2012.h"
#include "reference/TcdsEntreprisesAdresses.h"

namespace {

const QString Clients = QStringLiteral("Clients");

// A row number typed by the user: a whole number from 1.
int rowNumber(const QString &text, const QString &what)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::Error(QStringLiteral("%1 « %2 » n'est pas un nombre entier").arg(what, text));
    if (n < 1)
        throw platform::Error(QStringLiteral("%1 doit être au moins 1").arg(what));
    return n;
}

// While it lives, the messages the stores show are also kept, so that the log can tell why a row was refused.
class KeptMessages
{
public:
    KeptMessages()
    {
        previous_ = platform::setMessageHandler([this](platform::MessageKind kind, const QString &text) {
            last = text;
            // without anyone to show it, the log tells it
            return previous_ ? previous_(kind, text) : false;
        });
    }
    ~KeptMessages() { platform::setMessageHandler(previous_); }
    KeptMessages(const KeptMessages &) = delete;
    KeptMessages &operator=(const KeptMessages &) = delete;

    QString last;

private:
    platform::MessageHandler previous_;
};

// The columns B to F of a row into the address fields of a record; an empty country is the default one.
void copyAddress(const platform::SheetData &sheet, int row, platform::RecordSet &record, const QString &country)
{
    static const QStringList fields{"RUE_1", "RUE_2", "CODE_POSTAL", "VILLE", "PAYS"};
    for (int c = 0; c < fields.size(); ++c)
        record.field(fields[c]).setAsString(sheet.cell(row, c + 1).text.trimmed());
    if (record.field(QStringLiteral("PAYS")).asString().isEmpty())
        record.field(QStringLiteral("PAYS")).setAsString(country);
}

bool rowIsEmpty(const platform::SheetData &sheet, int row)
{
    for (int c = 0; c < 6; ++c)
        if (!sheet.cell(row, c).text.trimmed().isEmpty())
            return false;
    return true;
}

QString counted(int n, const char *one, const char *many)
{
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
    const QString country = defaultCountry.trimmed().isEmpty() ? QStringLiteral("France") : defaultCountry.trimmed();
    if (setMaximum)
        setMaximum(last);
    if (setPosition)
        setPosition(0);
    write(QStringLiteral("commencement de l'opération "));

    Result result;
    result.started = true;
    TCDSEntreprises2012 companies;
    TcdsEntreprisesAdresses addresses;
    int row = first;
    try {
        for (TStore *store : std::initializer_list<TStore *>{&companies, &addresses})
            store->SetUIBDatabase(&db);
        companies.SetOdAfterPostNil(true);
        companies.open();
        companies.UpdateBase = false; // from here posts are written
        addresses.open();

        qint64 companyId = 0;
        QString companyName;
        QString companyCode;
        KeptMessages messages;
        for (; row <= last; ++row) {
            const int r = row - 1; // cells count from 0
            if (rowIsEmpty(sheet, r)) {
                write(QStringLiteral("Ligne %1 : vide, ignorée").arg(row));
            } else if (const QString name = sheet.cell(r, 0).text.trimmed(); !name.isEmpty()) {
                companies.append();
                companies.field(QStringLiteral("CATEGORIES")).setAsString(Clients);
                companies.field(QStringLiteral("NOM")).setAsString(name);
                copyAddress(sheet, r, companies, country);
                messages.last.clear();
                if (!companies.post())
                    throw platform::Error(messages.last.isEmpty() ? QStringLiteral("entreprise refusée")
                                                                  : messages.last);
                companyId = companies.field(QStringLiteral("ID_E")).asInt64();
                companyName = companies.field(QStringLiteral("NOM")).asString();
                companyCode = companies.field(QStringLiteral("ID_COURANT")).asString();
                ++result.companies;
            } else if (companyId <= 0) {
                write(QStringLiteral("Ligne %1 : adresse sans entreprise, ignorée").arg(row));
            } else {
                addresses.append();
                addresses.field(QStringLiteral("CATEGORIES")).setAsString(Clients);
                addresses.field(QStringLiteral("ID_ENTREPRISES")).setAsInt64(companyId);
                addresses.field(QStringLiteral("ID_COURANT")).setAsString(companyCode);
                addresses.field(QStringLiteral("NOM")).setAsString(companyName);
                copyAddress(sheet, r, addresses, country);
                messages.last.clear();
                if (!addresses.post())
                    throw platform::Error(messages.last.isEmpty() ? QStringLiteral("adresse refusée") : messages.last);
                ++result.addresses;
            }
            if (setPosition)
                setPosition(row);
        }
    } catch (const std::exception &e) {
        for (platform::RecordSet *store : std::initializer_list<platform::RecordSet *>{&companies, &addresses})
            if (store->isEditing())
                store->cancel();
        db.disconnect();
        result = fail(result, platform::errorText(e));
        write(QStringLiteral("Ligne %1 refusée : %2 et %3 importées avant elle")
                  .arg(row)
                  .arg(counted(result.companies, "entreprise", "entreprises"),
                       counted(result.addresses, "adresse", "adresses")));
        return result;
    }
    db.disconnect();
    result.done = true;
    write(QStringLiteral("opération terminée "));
    return result;
}
