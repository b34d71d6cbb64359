/*
 * Turns a stored invoice and its lines into a Cross Industry Invoice XML document (EN 16931) and
 * wraps that XML for embedding in a PDF/A-3. FactureCii first gathers every value into a
 * FactureValeurs. It reads the header through header, which also checks the seller and the buyer.
 * It then groups the lines through lignes and checks the stored totals through totaux. Any missing
 * or inconsistent value throws FactureRefusee with a message telling the user what to fill in.
 * CiiWriter is only reached with fully checked values, so no partial XML is ever returned. IBAN
 * and BIC helpers and the company's bank account feed the payment block.
 */
#include "operations/FactureElectronique.h"

#include "db/DataFunctions.h"
#include "operations/CodesIso.h"
#include "operations/Facturation.h"
#include "operations/LignesFacture.h"
#include "platform/Error.h"
#include "platform/recordset/RecordSet.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

using platform::Currency;

namespace operations
{

namespace
{

// The root uses these four namespaces, declared with the prefixes rsm, ram, udt and qdt in
// CiiWriter::write; the open and text helpers put every element in Ram.
const QString Rsm = QStringLiteral("urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");
const QString Ram =
    QStringLiteral("urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100");
const QString Udt = QStringLiteral("urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100");
const QString Qdt = QStringLiteral("urn:un:unece:uncefact:data:standard:QualifiedDataType:100");

// ---- the invoice's values ----------------------------------------------------------------------------------

struct Partie {
    // One party as written to the XML: identifiant holds the SIRET digits, siren the nine digits
    // or the text as typed, pays the ISO code; telephone and mentions are only filled for the
    // seller.
    QString nom, identifiant, siren, tva, rue1, rue2, codePostal, ville, pays, telephone, mentions;
};

// One priced line: quantite carries the sign of montant, so a negative amount becomes a negative
// quantity with a positive price.
struct LigneCii {
    QString nom, description, codeArticle;
    qint64 quantite = 1;
    Currency prix;    // net price, never negative
    Currency montant; // to the cent
};

// Everything the writer needs, checked before any XML is written; typeCode stays 380 unless the
// invoice type names a credit note ("avoir").
struct FactureValeurs {
    QString numero;
    int typeCode = 380;
    QDate date, terme;
    QString echeance, monnaie, note;
    Partie vendeur, acheteur;
    QList<LigneCii> lignes;
    QStringList notes; // text lines of a transport without a priced line
    Currency taux, tauxMajc, ht, majc, tva, ttc;
};

// Text as XML 1.0 may carry it: control characters but tab and line ends become spaces.
QString xmlText(const QString &text)
{
    // Each character below 0x20 except tab, LF and CR becomes a space, so "AB\x01C" gives "AB C".
    // The result is trimmed, so text made only of such characters counts as empty in the checks
    // below.
    QString clean = text;
    for (QChar &c : clean)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return clean.trimmed();
}

QString field(const platform::RecordSet &set, const char *name)
{
    // Every text column read through here is already cleaned and trimmed, which is why the
    // emptiness tests below ignore blank entries.
    return xmlText(set.field(QLatin1String(name)).asString());
}

Currency cents(const Currency &amount)
{
    // Every amount written to the XML or compared in totaux goes through this two-decimal
    // rounding.
    return amount.rounded(2);
}

// A SIREN written with spaces ("812 345 678") as its nine digits; the text as typed when it is not one.
QString siren(const QString &typed)
{
    // The nine digits replace the text only when the trimmed text holds nothing but digits and
    // spaces; "812 345 678" becomes "812345678", while an eight-digit entry or one with letters is
    // kept as typed and fails isSiren later.
    static const QRegularExpression spacedDigits(QStringLiteral("^[0-9 ]+$"));
    const QString d = Chiffres(typed);
    return d.size() == 9 && spacedDigits.match(typed.trimmed()).hasMatch() ? d : typed.trimmed();
}

bool isSiren(const QString &text)
{
    // Exactly nine ASCII digits, nothing else.
    static const QRegularExpression form(QStringLiteral("^[0-9]{9}$"));
    return form.match(text).hasMatch();
}

// A VAT number without its spaces, dots and dashes; it must start with its country's two letters.
QString vatNumber(const QString &typed, const QString &whose)
{
    // An empty result is returned unchecked, so each caller decides whether a missing number is
    // allowed: the seller's is refused, the buyer's is not.
    const QString v = NumeroTvaCompact(typed);
    if (v.isEmpty())
        return v;
    // Two uppercase letters then 2 to 13 uppercase letters or digits; anything else is refused
    // with the typed text, not the compacted one.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[A-Z0-9]{2,13}$"));
    if (!form.match(v).hasMatch())
        throw FactureRefusee(
            QStringLiteral("Le numéro de TVA intracommunautaire « %1 » %2 n'en est pas un : il commence par "
                           "le code de son pays (FR, DE…) suivi de 2 à 13 lettres ou chiffres.")
                .arg(typed.trimmed(), whose));
    return v;
}

QString countryCode(const QString &pays, const QString &whose)
{
    // An empty code from CodePaysIso means the country was not recognised, and the invoice is
    // refused rather than written without CountryID.
    const QString code = CodePaysIso(pays);
    if (code.isEmpty())
        throw FactureRefusee(
            QStringLiteral("Le pays « %1 » %2 n'est pas reconnu : écrivez-le en toutes lettres (« Allemagne ») "
                           "ou par son code ISO (« DE »).")
                .arg(pays.trimmed(), whose));
    return code;
}

int typeCode(const QString &type)
{
    // Case-insensitive, so any type containing "avoir" gives 381 and every other type gives 380.
    return type.contains(QStringLiteral("avoir"), Qt::CaseInsensitive) ? 381 : 380;
}

// The VAT number and the country are validated before the name, so a malformed VAT number or
// unknown country is reported before a missing name. The seller must have a name, a nine-digit
// SIREN and a VAT number; the SIRET may be empty.
Partie vendeur(const platform::RecordSet &f)
{
    Partie p;
    p.nom = field(f, "V_NOM");
    p.identifiant = Chiffres(field(f, "V_SIRET"));
    p.siren = siren(field(f, "V_SIREN"));
    const QString whose = QStringLiteral("du vendeur");
    // V_TVA is used only when V_TVA_INTRACOMMUNAUTAIRE is empty.
    p.tva = vatNumber(field(f, "V_TVA_INTRACOMMUNAUTAIRE").isEmpty() ? field(f, "V_TVA")
                                                                     : field(f, "V_TVA_INTRACOMMUNAUTAIRE"),
                      whose);
    p.rue1 = field(f, "V_RUE_1");
    p.rue2 = field(f, "V_RUE_2");
    p.codePostal = field(f, "V_CODE_POSTAL");
    p.ville = field(f, "V_VILLE");
    p.pays = countryCode(field(f, "V_PAYS"), whose);
    p.telephone = field(f, "V_TELEPHONE");
    p.mentions = field(f, "V_RCS");
    if (p.nom.isEmpty())
        throw FactureRefusee(
            QStringLiteral("La facture n'a pas le nom du vendeur : cliquez sur « Ajouter nos en-têtes »."));
    if (p.siren.isEmpty())
        throw FactureRefusee(
            QStringLiteral("La facture n'a pas le SIREN du vendeur : renseignez le SIREN du site dans ses "
                           "données de facturation, puis cliquez sur « Ajouter nos en-têtes »."));
    if (!isSiren(p.siren))
        throw FactureRefusee(
            QStringLiteral("Le SIREN du vendeur « %1 » n'a pas neuf chiffres : corrigez-le dans les données "
                           "de facturation du site, puis cliquez sur « Ajouter nos en-têtes ».")
                .arg(p.siren));
    if (p.tva.isEmpty())
        throw FactureRefusee(
            QStringLiteral("La facture n'a pas le numéro de TVA intracommunautaire du vendeur : renseignez-le "
                           "dans les données de facturation du site, puis cliquez sur « Ajouter nos "
                           "en-têtes »."));
    return p;
}

// Only the buyer's name and country are required. Its SIREN is not checked against isSiren, so
// party may write it without a scheme, and an empty VAT number leaves out the tax registration.
Partie acheteur(const platform::RecordSet &f)
{
    Partie p;
    // the printed client block: its name and address, the billing name when the client has none
    p.nom = field(f, "C_NOM").isEmpty() ? field(f, "F_NOM") : field(f, "C_NOM");
    if (p.nom.isEmpty())
        throw FactureRefusee(QStringLiteral("La facture n'a pas le nom du client : choisissez le client avec le bouton "
                                            "« Client »."));
    p.identifiant = Chiffres(field(f, "C_SIRET"));
    p.siren = siren(field(f, "F_SIREN"));
    const QString whose = QStringLiteral("du client");
    p.tva = vatNumber(field(f, "F_TVA_INTRACOMMUNAUTAIRE"), whose);
    p.rue1 = field(f, "C_RUE_1");
    p.rue2 = field(f, "C_RUE_2");
    p.codePostal = field(f, "C_CODE_POSTAL");
    p.ville = field(f, "C_VILLE");
    p.pays = countryCode(field(f, "C_PAYS"), whose);
    return p;
}

// The net price of a line: its unit price, or its amount shared over its quantity; never negative (a negative
// amount is a negative quantity).
LigneCii ligneCii(const LigneFacture &l)
{
    // The name falls back from the reference to the article code, then to a fixed label. The
    // caller guarantees prixTotal is set. Example: total -150.00, quantity 3, no unit price gives
    // montant -150.00, quantite -3 and prix 50.0000. A missing or zero quantity counts as 1.
    LigneCii c;
    c.nom = xmlText(l.reference);
    if (c.nom.isEmpty())
        c.nom = xmlText(l.codeArticle);
    if (c.nom.isEmpty())
        c.nom = QStringLiteral("Prestation de transport");
    c.codeArticle = xmlText(l.codeArticle);
    c.montant = cents(*l.prixTotal);
    const qint64 quantite = l.quantite && *l.quantite != 0 ? qAbs(*l.quantite) : 1;
    c.quantite = c.montant.isNegative() ? -quantite : quantite;
    // A stored unit price is used as is, made positive and rounded to four places, so prix times
    // quantite need not equal montant; the XML states montant as the line total.
    c.prix = l.prixUnitaire ? l.prixUnitaire->abs().rounded(4) : (c.montant.abs() / quantite).rounded(4);
    return c;
}

// Priced lines with the text lines of their transport as their description; text lines of a transport without
// a priced line become notes of the invoice.
void lignes(const platform::RecordSet &set, FactureValeurs &v)
{
    // Groups are runs of consecutive lines with the same groupe, so the grouping relies on
    // LignesFacture returning a transport's lines together. A group that appears in two separate
    // runs is treated as two transports.
    const QList<LigneFacture> all = LignesFacture(set);
    for (int i = 0; i < all.size();) {
        const int groupe = all[i].groupe;
        QList<LigneFacture> group;
        for (; i < all.size() && all[i].groupe == groupe; ++i)
            group << all[i];
        QList<LigneCii> priced;
        QStringList texts;
        for (const LigneFacture &l : group) {
            // Example group: text "Paris - Lyon", priced "Transport", text "2 palettes". This
            // becomes one priced line with the description "Paris - Lyon\n2 palettes". Text after
            // a priced line is appended to that line; text before the first one is held in texts.
            // Text lines that are blank after cleaning are dropped.
            if (l.texteSeul()) {
                if (!xmlText(l.reference).isEmpty()) {
                    if (priced.isEmpty())
                        texts << xmlText(l.reference);
                    else
                        priced.last().description +=
                            (priced.last().description.isEmpty() ? "" : "\n") + xmlText(l.reference);
                }
                continue;
            }
            // A line that is neither text only nor priced stops the export, rather than writing a
            // line without an amount.
            if (!l.prixTotal)
                throw FactureRefusee(
                    QStringLiteral("La ligne « %1 » n'a pas de montant : saisissez son prix, puis cliquez sur "
                                   "« Calcul Facture ».")
                        .arg(xmlText(l.reference)));
            priced << ligneCii(l);
        }
        // A transport with only text lines adds one note, its texts joined by line ends, to the
        // invoice header.
        if (priced.isEmpty()) {
            if (!texts.isEmpty())
                v.notes << texts.join(QLatin1Char('\n'));
            continue;
        }
        // text before the first priced line of the transport describes that line too
        if (!texts.isEmpty())
            priced.first().description = texts.join(QLatin1Char('\n')) +
                                         (priced.first().description.isEmpty() ? "" : "\n") +
                                         priced.first().description;
        v.lignes += priced;
    }
    // Text-only transports alone do not make an invoice; at least one priced line is required.
    if (v.lignes.isEmpty())
        throw FactureRefusee(QStringLiteral("La facture n'a aucune ligne avec un prix : importez ses transports."));
}

void totaux(const platform::RecordSet &f, FactureValeurs &v)
{
    const QString typedRate = field(f, "F_TVA");
    // An empty F_TVA falls back to TvaParDefaut; a rate that does not parse, is zero or is
    // negative is refused.
    const std::optional<Currency> rate = LireTaux(typedRate.isEmpty() ? TvaParDefaut : typedRate);
    if (!rate || !rate->raw() || rate->isNegative())
        throw FactureRefusee(
            QStringLiteral("Le taux de TVA « %1 » de la facture ne convient pas à une facture électronique : "
                           "il faut un taux positif.")
                .arg(typedRate));
    v.taux = *rate;
    // The surcharge rate is not rounded and only feeds CalculationPercent in the XML; the four
    // totals are rounded to the cent before being compared.
    v.tauxMajc = f.field(QStringLiteral("F_MAJC")).asCurrency();
    v.ht = cents(f.field(QStringLiteral("F_PRIX_HT")).asCurrency());
    v.majc = cents(f.field(QStringLiteral("F_PMAJC")).asCurrency());
    v.tva = cents(f.field(QStringLiteral("F_PTVA")).asCurrency());
    v.ttc = cents(f.field(QStringLiteral("F_PRIX_TTC")).asCurrency());
    Currency lines;
    for (const LigneCii &l : v.lignes)
        lines += l.montant;
    // Example: ht 1000.00, majc 25.00, rate 20 gives an expected VAT of 205.00. A stored 205.01
    // passes, but 205.02 is refused. The sum of the line amounts must equal ht exactly, and ht +
    // majc + tva must equal ttc exactly.
    const Currency expectedVat = PourcentAuCentime(v.ht + v.majc, v.taux);
    const Currency vatGap = (v.tva - expectedVat).abs();
    if (lines != v.ht || v.ht + v.majc + v.tva != v.ttc || vatGap > Currency::fromScaled(1, 2))
        throw FactureRefusee(QStringLiteral("Les totaux de la facture ne correspondent plus à ses lignes : cliquez sur "
                                            "« Calcul Facture »."));
}

void termsOrDueDate(const FactureValeurs &v)
{
    // Either payment terms text or a valid due date is enough.
    if (v.echeance.isEmpty() && !v.terme.isValid())
        throw FactureRefusee(
            QStringLiteral("La facture n'a ni conditions de paiement (« Code échéance ») ni date d'échéance "
                           "(« Terme ») : renseignez l'une ou l'autre."));
}

// What the invoice says besides its lines and totals; the number only once it has one.
FactureValeurs header(const platform::RecordSet &f, bool numbered)
{
    // A set that is empty but being edited still counts, so a new invoice that is still being
    // typed can be checked.
    if (!f.isActive() || (f.isEmpty() && !f.isEditing()))
        throw FactureRefusee(QStringLiteral("Aucune facture à exporter."));
    FactureValeurs v;
    v.numero = xmlText(
        NumeroFactureClient(f.field(QStringLiteral("F_ID")).asString(), f.field(QStringLiteral("ID")).asInt64()));
    // When numbered is false, an invoice that has not yet been written and has no number passes.
    if (numbered && v.numero.isEmpty())
        throw FactureRefusee(QStringLiteral("La facture n'a pas de numéro : enregistrez-la d'abord."));
    v.typeCode = typeCode(field(f, "F_TYPE"));
    v.date = f.field(QStringLiteral("F_DATECREATION")).asDate();
    if (!v.date.isValid())
        throw FactureRefusee(
            QStringLiteral("La facture n'a pas de date de création : renseignez « Date de création »."));
    v.terme = f.field(QStringLiteral("F_TERME")).asDate();
    v.echeance = field(f, "F_ECHEANCE");
    const QString sign = field(f, "F_MONNAIE");
    // CodeMonnaieIso maps the typed sign to an ISO code; an empty result refuses the invoice with
    // the sign as typed.
    v.monnaie = CodeMonnaieIso(sign);
    if (v.monnaie.isEmpty())
        throw FactureRefusee(
            QStringLiteral("La monnaie « %1 » de la facture n'a pas de code ISO connu : écrivez « € » ou le "
                           "code de la monnaie (« EUR », « CHF »…) dans « Monnaie de la facture ».")
                .arg(sign));
    v.note = field(f, "V_PIED_FACTURE");
    // The seller is checked before the buyer, so its missing fields are reported first.
    v.vendeur = vendeur(f);
    v.acheteur = acheteur(f);
    return v;
}

FactureValeurs valeurs(const platform::RecordSet &f, const platform::RecordSet &lignesSet)
{
    // lignes must run before totaux, because totaux sums v.lignes against the stored ht.
    FactureValeurs v = header(f, true);
    lignes(lignesSet, v);
    totaux(f, v);
    // the rules want one of them when something is due
    if (v.ttc > Currency())
        termsOrDueDate(v);
    return v;
}

// ---- the XML ------------------------------------------------------------------------------------------------

QString amount(const Currency &c)
{
    // Two decimals with a dot whatever the locale, as the XML amounts require.
    return cents(c).toString(2, QLatin1Char('.'));
}

QString percent(const Currency &c)
{
    // Rates are written as Currency::toPlainString gives them, with a dot, and are not forced to
    // two decimals.
    return c.toPlainString(QLatin1Char('.'));
}

// Writes into the byte array it is given, indented. Each open must be matched by a close, and
// element order follows the order of the calls.
class CiiWriter
{
public:
    explicit CiiWriter(QByteArray *out) : xml_(out) { xml_.setAutoFormatting(true); }

    void write(const FactureValeurs &v, const CompteBancaire &compte)
    {
        // The namespaces are declared before the root element so the prefixes sit on the root for
        // the whole document.
        xml_.writeStartDocument();
        xml_.writeNamespace(Rsm, QStringLiteral("rsm"));
        xml_.writeNamespace(Ram, QStringLiteral("ram"));
        xml_.writeNamespace(Udt, QStringLiteral("udt"));
        xml_.writeNamespace(Qdt, QStringLiteral("qdt"));
        xml_.writeStartElement(Rsm, QStringLiteral("CrossIndustryInvoice"));

        xml_.writeStartElement(Rsm, QStringLiteral("ExchangedDocumentContext"));
        open("GuidelineSpecifiedDocumentContextParameter");
        text("ID", QStringLiteral("urn:cen.eu:en16931:2017"));
        close();
        xml_.writeEndElement();

        xml_.writeStartElement(Rsm, QStringLiteral("ExchangedDocument"));
        text("ID", v.numero);
        text("TypeCode", QString::number(v.typeCode));
        date("IssueDateTime", v.date);
        // Notes from text-only transports come first, then the seller's invoice footer.
        for (const QString &note : v.notes)
            includedNote(note);
        if (!v.note.isEmpty())
            includedNote(v.note);
        xml_.writeEndElement();

        xml_.writeStartElement(Rsm, QStringLiteral("SupplyChainTradeTransaction"));
        // Lines are numbered from 1 in v.lignes order, and each line carries the invoice's single
        // VAT rate with category S.
        for (int i = 0; i < v.lignes.size(); ++i)
            line(i + 1, v.lignes[i], v.taux);
        // Lines, agreement, an empty delivery block and the settlement are written in this order
        // inside the transaction.
        agreement(v);
        open("ApplicableHeaderTradeDelivery");
        close();
        settlement(v, compte);
        xml_.writeEndElement();

        xml_.writeEndElement();
        xml_.writeEndDocument();
    }

private:
    void open(const char *name) { xml_.writeStartElement(Ram, QLatin1String(name)); }
    void close() { xml_.writeEndElement(); }
    void text(const char *name, const QString &value) { xml_.writeTextElement(Ram, QLatin1String(name), value); }
    void textIf(const char *name, const QString &value)
    {
        if (!value.isEmpty())
            text(name, value);
    }
    // The schemeID attribute is written only when a scheme is given, so a value without a known
    // scheme is written bare.
    void withScheme(const char *name, const QString &scheme, const QString &value)
    {
        open(name);
        if (!scheme.isEmpty())
            xml_.writeAttribute(QStringLiteral("schemeID"), scheme);
        xml_.writeCharacters(value);
        close();
    }
    // The day is written as eight digits, year then month then day, under format 102 in the udt
    // namespace.
    void date(const char *name, const QDate &day)
    {
        open(name);
        xml_.writeStartElement(Udt, QStringLiteral("DateTimeString"));
        xml_.writeAttribute(QStringLiteral("format"), QStringLiteral("102"));
        xml_.writeCharacters(day.toString(QStringLiteral("yyyyMMdd")));
        xml_.writeEndElement();
        close();
    }
    void includedNote(const QString &content)
    {
        open("IncludedNote");
        text("Content", content);
        close();
    }
    void vat(const Currency &rate)
    {
        text("TypeCode", QStringLiteral("VAT"));
        text("CategoryCode", QStringLiteral("S"));
        text("RateApplicablePercent", percent(rate));
    }

    void line(int number, const LigneCii &l, const Currency &rate)
    {
        open("IncludedSupplyChainTradeLineItem");
        open("AssociatedDocumentLineDocument");
        text("LineID", QString::number(number));
        close();
        open("SpecifiedTradeProduct");
        textIf("SellerAssignedID", l.codeArticle);
        text("Name", l.nom);
        textIf("Description", l.description);
        close();
        open("SpecifiedLineTradeAgreement");
        open("NetPriceProductTradePrice");
        // Unit prices keep up to four decimals through PrixDecimal, while totals are cut to two.
        text("ChargeAmount", PrixDecimal(l.prix));
        close();
        close();
        open("SpecifiedLineTradeDelivery");
        open("BilledQuantity");
        xml_.writeAttribute(QStringLiteral("unitCode"), QStringLiteral("C62"));
        // The quantity may be negative, following the sign of the line amount.
        xml_.writeCharacters(QString::number(l.quantite));
        close();
        close();
        open("SpecifiedLineTradeSettlement");
        open("ApplicableTradeTax");
        vat(rate);
        close();
        open("SpecifiedTradeSettlementLineMonetarySummation");
        text("LineTotalAmount", amount(l.montant));
        close();
        close();
        close();
    }

    void party(const char *role, const Partie &p, bool seller)
    {
        open(role);
        // a SIRET is a global identifier of scheme 0009; any other number, the party's own
        if (p.identifiant.size() == 14)
            withScheme("GlobalID", QStringLiteral("0009"), p.identifiant);
        else
            textIf("ID", p.identifiant);
        text("Name", p.nom);
        if (seller)
            textIf("Description", p.mentions);
        if (!p.siren.isEmpty()) {
            open("SpecifiedLegalOrganization");
            // Only a nine-digit SIREN gets scheme 0002. A buyer SIREN kept as typed is written
            // without a scheme.
            withScheme("ID", isSiren(p.siren) ? QStringLiteral("0002") : QString(), p.siren);
            close();
        }
        if (!p.telephone.isEmpty()) {
            open("DefinedTradeContact");
            open("TelephoneUniversalCommunication");
            text("CompleteNumber", p.telephone);
            close();
            close();
        }
        open("PostalTradeAddress");
        textIf("PostcodeCode", p.codePostal);
        textIf("LineOne", p.rue1);
        textIf("LineTwo", p.rue2);
        textIf("CityName", p.ville);
        // CountryID is always written, since countryCode never returns empty.
        text("CountryID", p.pays);
        close();
        if (!p.tva.isEmpty()) {
            open("SpecifiedTaxRegistration");
            withScheme("ID", QStringLiteral("VA"), p.tva);
            close();
        }
        close();
    }

    void agreement(const FactureValeurs &v)
    {
        open("ApplicableHeaderTradeAgreement");
        party("SellerTradeParty", v.vendeur, true);
        party("BuyerTradeParty", v.acheteur, false);
        close();
    }

    void settlement(const FactureValeurs &v, const CompteBancaire &compte)
    {
        open("ApplicableHeaderTradeSettlement");
        // The invoice number also serves as the payment reference.
        text("PaymentReference", v.numero);
        text("InvoiceCurrencyCode", v.monnaie);
        // The transfer block appears only with a bank account; the BIC is optional inside it.
        if (!compte.isEmpty()) {
            open("SpecifiedTradeSettlementPaymentMeans");
            text("TypeCode", QStringLiteral("58"));
            text("Information", QStringLiteral("Virement"));
            open("PayeePartyCreditorFinancialAccount");
            text("IBANID", compte.iban);
            close();
            if (!compte.bic.isEmpty()) {
                open("PayeeSpecifiedCreditorFinancialInstitution");
                text("BICID", compte.bic);
                close();
            }
            close();
        }
        open("ApplicableTradeTax");
        text("CalculatedAmount", amount(v.tva));
        text("TypeCode", QStringLiteral("VAT"));
        // The VAT basis includes the surcharge, matching the check in totaux.
        text("BasisAmount", amount(v.ht + v.majc));
        text("CategoryCode", QStringLiteral("S"));
        text("RateApplicablePercent", percent(v.taux));
        close();
        // The surcharge becomes a charge taxed at the invoice rate. Its percent and basis are
        // written only when a surcharge rate is stored, so a surcharge given only as an amount
        // still passes.
        if (!v.majc.isZero()) {
            open("SpecifiedTradeAllowanceCharge");
            open("ChargeIndicator");
            xml_.writeTextElement(Udt, QStringLiteral("Indicator"), QStringLiteral("true"));
            close();
            if (!v.tauxMajc.isZero()) {
                text("CalculationPercent", percent(v.tauxMajc));
                text("BasisAmount", amount(v.ht));
            }
            text("ActualAmount", amount(v.majc));
            text("Reason", QStringLiteral("Surcharge gasoil"));
            open("CategoryTradeTax");
            vat(v.taux);
            close();
            close();
        }
        // The terms block is written when either value exists, and the due date only when valid.
        if (!v.echeance.isEmpty() || v.terme.isValid()) {
            open("SpecifiedTradePaymentTerms");
            textIf("Description", v.echeance);
            if (v.terme.isValid())
                date("DueDateDateTime", v.terme);
            close();
        }
        open("SpecifiedTradeSettlementHeaderMonetarySummation");
        text("LineTotalAmount", amount(v.ht));
        if (!v.majc.isZero())
            text("ChargeTotalAmount", amount(v.majc));
        text("TaxBasisTotalAmount", amount(v.ht + v.majc));
        open("TaxTotalAmount");
        xml_.writeAttribute(QStringLiteral("currencyID"), v.monnaie);
        xml_.writeCharacters(amount(v.tva));
        close();
        // Nothing is counted as prepaid, so the amount due equals the grand total.
        text("GrandTotalAmount", amount(v.ttc));
        text("DuePayableAmount", amount(v.ttc));
        close();
        close();
    }

    QXmlStreamWriter xml_;
};

} // namespace

QString PrixDecimal(const Currency &price)
{
    // Four decimals, then trailing zeros are dropped while more than two digits follow the dot:
    // "12.5000" gives "12.50", "3.1250" gives "3.125", and "0.3333" stays as it is.
    QString text = price.toString(4, QLatin1Char('.'));
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3)
        text.chop(1);
    return text;
}

// ---- the bank account -----------------------------------------------------------------------------------

QString CompteBancaire::ibanImprime() const
{
    // Groups of four separated by spaces; the last group may be shorter, so a 27-character IBAN
    // gives six groups of four and one of three.
    QString grouped;
    for (int i = 0; i < iban.size(); i += 4)
        grouped += (i ? QStringLiteral(" ") : QString()) + iban.mid(i, 4);
    return grouped;
}

QString IbanNormalise(const QString &typed)
{
    // Only case and whitespace are changed here; validity is left to IbanValide.
    QString iban = typed.toUpper();
    iban.remove(QRegularExpression(QStringLiteral("\\s")));
    return iban;
}

bool IbanValide(const QString &iban)
{
    // Two letters, two digits, then 11 to 30 letters or digits, so the text must already be
    // normalised: lowercase or spaces fail.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!form.match(iban).hasMatch())
        return false;
    // the first four characters go to the end, letters count from 10 (A) to 35 (Z): the number is 1 modulo 97
    const QString moved = iban.mid(4) + iban.left(4);
    int rest = 0;
    for (const QChar c : moved) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        // Each letter adds two decimal digits and each digit one, and the remainder is reduced at
        // every step so rest stays below 97 and never overflows.
        rest = value >= 10 ? (rest * 100 + value) % 97 : (rest * 10 + value) % 97;
    }
    return rest == 1;
}

bool BicValide(const QString &bic)
{
    // Accepts 8 or 11 characters, in uppercase only.
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9]{4}[A-Z]{2}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    return form.match(bic).hasMatch();
}

CompteBancaire CompteBancaireSociete(fb::Database &db)
{
    // Both parameters are only normalised here, not validated.
    return {IbanNormalise(ReadCompanyParameter(db, QStringLiteral("IBAN"))),
            ReadCompanyParameter(db, QStringLiteral("BIC")).trimmed().toUpper()};
}

// ---- the electronic invoice ---------------------------------------------------------------------------------

QByteArray FactureCii(const platform::RecordSet &facture, const platform::RecordSet &lignes,
                      const CompteBancaire &compte)
{
    // Every check runs in valeurs before the writer starts, so a refusal throws before any XML
    // exists.
    const FactureValeurs v = valeurs(facture, lignes);
    QByteArray xml;
    CiiWriter(&xml).write(v, compte);
    return xml;
}

void VerifierEnTeteCii(const platform::RecordSet &facture)
{
    // This checks the header without requiring a number, and always requires terms or a due date
    // whatever the total; lines and totals are not checked.
    termsOrDueDate(header(facture, false));
}

platform::pdf::PdfA3Content ContenuFacturX(const QByteArray &xml)
{
    // The XML is embedded as a single file with relationship Data. The XMP DocumentFileName
    // repeats FichierFacturX, so the two names always agree.
    platform::pdf::PdfA3Content content;
    platform::pdf::EmbeddedFile file;
    file.name = FichierFacturX;
    file.mimeType = QStringLiteral("text/xml");
    file.description = QStringLiteral("Factur-X invoice");
    file.relationship = QStringLiteral("Data");
    file.content = xml;
    content.files << file;
    content.extensions << platform::pdf::XmpExtension{
        QStringLiteral("Factur-X PDFA Extension Schema"),
        QStringLiteral("urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#"),
        QStringLiteral("fx"),
        {{QStringLiteral("DocumentFileName"), FichierFacturX, QStringLiteral("name of the embedded XML invoice file")},
         {QStringLiteral("DocumentType"), QStringLiteral("INVOICE"), QStringLiteral("INVOICE")},
         {QStringLiteral("Version"), QStringLiteral("1.0"),
          QStringLiteral("The actual version of the Factur-X XML schema")},
         {QStringLiteral("ConformanceLevel"), QStringLiteral("EN 16931"),
          QStringLiteral("The conformance level of the embedded Factur-X data")}}};
    return content;
}

} // namespace operations
