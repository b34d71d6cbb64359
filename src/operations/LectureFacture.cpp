/*
 * Reads a CII electronic invoice, given as a plain XML file or attached inside a PDF, into a
 * FactureLue. XmlFactureDuFichier checks the file, then picks the invoice attachment when the data
 * looks like a PDF; otherwise the data itself must have a CII root. LireFactureCii then walks the
 * tree by local element names. Its helpers return null elements, empty text, invalid dates or a
 * default Currency for anything absent, so missing parts give blank fields, not errors. An
 * unreadable file, a PDF without a CII attachment, unparsable XML or a wrong root raise
 * platform::Error. NumeroOrdre extracts a positive order number from a reference.
 */
#include "operations/LectureFacture.h"

#include "operations/FactureElectronique.h"
#include "platform/Error.h"
#include "platform/pdf/PdfA3.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

using platform::Currency;
using platform::Error;

namespace operations
{

namespace
{

// The root's namespace must equal this exactly, both in isCiiInvoice and in LireFactureCii; the
// local name alone is not enough.
const QString Rsm = QStringLiteral("urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");

// A file larger than this is no invoice.
constexpr qint64 TailleMaximale = 64 * 1024 * 1024;

// The first child element of that local name (whatever its namespace prefix).
QDomElement child(const QDomElement &parent, const QString &name)
{
    // localName is only filled because every setContent call here asks for namespace processing.
    // Children are matched by local name alone, so their namespace is not checked.
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == name)
            return e;
    return {};
}

QDomElement path(QDomElement element, const QStringList &names)
{
    // Once a step is missing, the remaining names are skipped and the null element is returned.
    // Callers then read empty text from it.
    for (const QString &name : names) {
        if (element.isNull())
            break;
        element = child(element, name);
    }
    return element;
}

QList<QDomElement> children(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == name)
            list << e;
    return list;
}

QString text(const QDomElement &parent, const QStringList &names)
{
    return path(parent, names).text().trimmed();
}

Currency money(const QDomElement &element)
{
    if (element.isNull())
        return {};
    // Text that does not parse as an amount gives a default Currency, as a missing element does;
    // no error is raised.
    return Currency::tryParse(element.text().trimmed()).value_or(Currency());
}

Currency money(const QDomElement &parent, const QStringList &names)
{
    return money(path(parent, names));
}

// A date of format 102 (yyyyMMdd).
QDate date(const QDomElement &parent, const QStringList &names)
{
    // The format attribute of the DateTimeString is not read. Text that is not eight digits in
    // that order gives an invalid QDate.
    return QDate::fromString(text(parent, names + QStringList{QStringLiteral("DateTimeString")}),
                             QStringLiteral("yyyyMMdd"));
}

PartieLue partie(const QDomElement &party)
{
    PartieLue p;
    p.nom = text(party, {QStringLiteral("Name")});
    p.identifiant = text(party, {QStringLiteral("GlobalID")});
    // The GlobalID wins; the plain ID is only read when there is no GlobalID, and only the first
    // of several is taken.
    if (p.identifiant.isEmpty())
        p.identifiant = text(party, {QStringLiteral("ID")});
    p.siren = text(party, {QStringLiteral("SpecifiedLegalOrganization"), QStringLiteral("ID")});
    // Only registrations with the scheme "VA" count, and when there are several the last one wins.
    for (const QDomElement &registration : children(party, QStringLiteral("SpecifiedTaxRegistration"))) {
        const QDomElement id = child(registration, QStringLiteral("ID"));
        if (id.attribute(QStringLiteral("schemeID")) == QLatin1String("VA"))
            p.tva = id.text().trimmed();
    }
    p.pays = text(party, {QStringLiteral("PostalTradeAddress"), QStringLiteral("CountryID")});
    return p;
}

// The order a line names: its own buyer reference, its order reference, its object identifier.
QString lineReference(const QDomElement &item)
{
    const QDomElement agreement = child(item, QStringLiteral("SpecifiedLineTradeAgreement"));
    // The line's buyer reference is tried first, then its order reference; an empty one falls
    // through to the next.
    for (const QString &reference :
         {text(agreement, {QStringLiteral("BuyerReference")}),
          text(agreement, {QStringLiteral("BuyerOrderReferencedDocument"), QStringLiteral("IssuerAssignedID")})})
        if (!reference.isEmpty())
            return reference;
    const QDomElement settlement = child(item, QStringLiteral("SpecifiedLineTradeSettlement"));
    // The first document with this TypeCode is returned even when its IssuerAssignedID is empty.
    for (const QDomElement &document : children(settlement, QStringLiteral("AdditionalReferencedDocument")))
        if (text(document, {QStringLiteral("TypeCode")}) == QLatin1String("130"))
            return text(document, {QStringLiteral("IssuerAssignedID")});
    return {};
}

LigneLue ligne(const QDomElement &item)
{
    LigneLue l;
    l.id = text(item, {QStringLiteral("AssociatedDocumentLineDocument"), QStringLiteral("LineID")});
    l.nom = text(item, {QStringLiteral("SpecifiedTradeProduct"), QStringLiteral("Name")});
    l.description = text(item, {QStringLiteral("SpecifiedTradeProduct"), QStringLiteral("Description")});
    // The quantity is kept as the text of the document, without its unit.
    l.quantite = text(item, {QStringLiteral("SpecifiedLineTradeDelivery"), QStringLiteral("BilledQuantity")});
    const QDomElement price = path(item, {QStringLiteral("SpecifiedLineTradeAgreement"),
                                          QStringLiteral("NetPriceProductTradePrice"), QStringLiteral("ChargeAmount")});
    // Without a net price element, the line's price is left as it is.
    if (!price.isNull())
        l.prix = money(price);
    l.montant = money(item, {QStringLiteral("SpecifiedLineTradeSettlement"),
                             QStringLiteral("SpecifiedTradeSettlementLineMonetarySummation"),
                             QStringLiteral("LineTotalAmount")});
    l.reference = lineReference(item);
    return l;
}

// The VAT total in the invoice's currency (an invoice may give it in its tax currency too).
Currency taxTotal(const QDomElement &summation, const QString &currency)
{
    // For example, with totals in EUR and USD and an invoice in USD, the USD one is returned. When
    // none matches, the first total is used.
    const QList<QDomElement> totals = children(summation, QStringLiteral("TaxTotalAmount"));
    for (const QDomElement &total : totals)
        if (total.attribute(QStringLiteral("currencyID")) == currency)
            return money(total);
    return totals.isEmpty() ? Currency() : money(totals.first());
}

bool isCiiInvoice(const QByteArray &xml)
{
    QDomDocument document;
    if (!document.setContent(xml, true))
        return false;
    const QDomElement root = document.documentElement();
    return root.localName() == QLatin1String("CrossIndustryInvoice") && root.namespaceURI() == Rsm;
}

QByteArray readFile(const QString &file)
{
    // Existence, kind and size are checked before anything is read, so a file over 64 MiB is
    // refused without loading it.
    const QFileInfo info(file);
    if (!info.exists())
        throw Error(QStringLiteral("Le fichier « %1 » n'existe pas.").arg(file));
    if (!info.isFile())
        throw Error(QStringLiteral("« %1 » n'est pas un fichier ordinaire.").arg(file));
    if (info.size() > TailleMaximale)
        throw Error(QStringLiteral("Le fichier « %1 » est trop gros pour une facture.").arg(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2").arg(file, f.errorString()));
    return f.readAll();
}

// The attachment that holds the invoice: factur-x.xml first, then the names other national forms use, then any
// attached CII invoice.
QByteArray invoiceAttachment(const QByteArray &pdf, const QString &file)
{
    // An attachment with a known name that is not a CII invoice is skipped and the search goes on.
    // The last loop then accepts any CII attachment, whatever its name.
    const QList<platform::pdf::EmbeddedFile> files = platform::pdf::EmbeddedFiles(pdf);
    for (const QString &name : {FichierFacturX, QStringLiteral("zugferd-invoice.xml"), QStringLiteral("xrechnung.xml")})
        for (const platform::pdf::EmbeddedFile &f : files)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0 && isCiiInvoice(f.content))
                return f.content;
    for (const platform::pdf::EmbeddedFile &f : files)
        if (isCiiInvoice(f.content))
            return f.content;
    throw Error(QStringLiteral("Le PDF « %1 » ne contient pas de facture électronique.").arg(file));
}

} // namespace

FactureLue LireFactureCii(const QByteArray &xml)
{
    QDomDocument document;
    QString problem;
    int line = 0;
    // With namespace processing the same way as isCiiInvoice. The parser's line and message go
    // into the error.
    if (!document.setContent(xml, true, &problem, &line))
        throw Error(QStringLiteral("Ce n'est pas une facture CII : le XML est illisible (ligne %1 : %2).")
                        .arg(line)
                        .arg(problem));
    const QDomElement root = document.documentElement();
    if (root.localName() != QLatin1String("CrossIndustryInvoice") || root.namespaceURI() != Rsm)
        throw Error(QStringLiteral("Ce n'est pas une facture CII : l'élément racine est « %1 ».").arg(root.tagName()));

    FactureLue f;
    const QDomElement header = child(root, QStringLiteral("ExchangedDocument"));
    f.numero = text(header, {QStringLiteral("ID")});
    f.typeCode = text(header, {QStringLiteral("TypeCode")});
    f.date = date(header, {QStringLiteral("IssueDateTime")});

    const QDomElement transaction = child(root, QStringLiteral("SupplyChainTradeTransaction"));
    const QDomElement agreement = child(transaction, QStringLiteral("ApplicableHeaderTradeAgreement"));
    f.vendeur = partie(child(agreement, QStringLiteral("SellerTradeParty")));
    f.acheteur = partie(child(agreement, QStringLiteral("BuyerTradeParty")));
    f.referenceAcheteur = text(agreement, {QStringLiteral("BuyerReference")});
    // As for the lines, the header's buyer reference is preferred and the order reference is used
    // only when it is empty.
    if (f.referenceAcheteur.isEmpty())
        f.referenceAcheteur =
            text(agreement, {QStringLiteral("BuyerOrderReferencedDocument"), QStringLiteral("IssuerAssignedID")});

    for (const QDomElement &item : children(transaction, QStringLiteral("IncludedSupplyChainTradeLineItem")))
        f.lignes << ligne(item);

    const QDomElement settlement = child(transaction, QStringLiteral("ApplicableHeaderTradeSettlement"));
    f.monnaie = text(settlement, {QStringLiteral("InvoiceCurrencyCode")});
    const QDomElement terms = child(settlement, QStringLiteral("SpecifiedTradePaymentTerms"));
    f.conditions = text(terms, {QStringLiteral("Description")});
    f.echeance = date(terms, {QStringLiteral("DueDateDateTime")});
    const QDomElement sums = child(settlement, QStringLiteral("SpecifiedTradeSettlementHeaderMonetarySummation"));
    f.totalLignes = money(sums, {QStringLiteral("LineTotalAmount")});
    f.charges = money(sums, {QStringLiteral("ChargeTotalAmount")});
    f.remises = money(sums, {QStringLiteral("AllowanceTotalAmount")});
    f.totalHt = money(sums, {QStringLiteral("TaxBasisTotalAmount")});
    // The currency code is read before the totals so that the VAT total can be chosen in the
    // invoice's own currency.
    f.tva = taxTotal(sums, f.monnaie);
    f.totalTtc = money(sums, {QStringLiteral("GrandTotalAmount")});
    f.aPayer = money(sums, {QStringLiteral("DuePayableAmount")});
    return f;
}

QByteArray XmlFactureDuFichier(const QString &path)
{
    const QByteArray data = readFile(path);
    // PDF or XML is decided by the content, not by the file's extension.
    if (platform::pdf::LooksLikePdf(data))
        return invoiceAttachment(data, path);
    if (!isCiiInvoice(data))
        throw Error(QStringLiteral("Le fichier « %1 » n'est ni un PDF ni une facture XML CII.").arg(path));
    return data;
}

FactureLue LireFichierFacture(const QString &path)
{
    return LireFactureCii(XmlFactureDuFichier(path));
}

qint64 NumeroOrdre(const QString &reference)
{
    // Takes the last run of digits, even when other characters follow it. For example, "T-0042/B"
    // gives 42 and "12A34" gives 34.
    static const QRegularExpression number(QStringLiteral("(\\d+)\\D*$"));
    const QRegularExpressionMatch m = number.match(reference);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = m.captured(1).toLongLong(&ok);
    // Zero, values above the largest qint32, and digit runs too long for qint64 all give 0, as
    // does a reference with no digit.
    return ok && value > 0 && value <= std::numeric_limits<qint32>::max() ? value : 0;
}

} // namespace operations
