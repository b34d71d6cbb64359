/*
 * Matches a carrier's invoice, already read into FactureLue, against the transports it bills, then
 * records the costs the user accepts. RapprocherFactureTransporteur refuses credit notes and
 * identifies the carrier among the "Transporteurs" companies by SIREN or VAT number. For each line
 * it takes the transport number from the line or invoice reference and loads that transport from
 * LIVRAISONS0. The line's amount is then added to one proposed cost per transport, or the line is
 * listed as unmatched with the reason. EnregistrerCoutsReels writes the accepted costs back to
 * LIVRAISONS0 in one transaction.
 */
#include "operations/ImportFactureTransporteur.h"

#include "db/DbOperation.h"
#include "operations/CodesIso.h"
#include "platform/Error.h"
#include "platform/fb/Decimal.h"
#include "platform/fb/Statement.h"

#include <QRegularExpression>

using platform::Currency;
using platform::Error;

namespace operations
{

namespace
{

// The SIREN a company's numbers give: its own, the first nine digits of its SIRET, or the last nine of its French
// VAT number.
QString sirenOf(const QString &siren, const QString &siret, const QString &vat)
{
    // Each source is tried in order and only at its exact length. A 9-digit SIREN wins; else a
    // 14-digit SIRET gives its first nine digits; else a 13-character French VAT number gives its
    // last nine, so "FR32123456789" gives "123456789".
    const QString own = Chiffres(siren);
    if (own.size() == 9)
        return own;
    const QString establishment = Chiffres(siret);
    if (establishment.size() == 14)
        return establishment.left(9);
    const QString v = NumeroTvaCompact(vat);
    if (v.startsWith(QLatin1String("FR")) && v.size() == 13)
        return v.right(9);
    return {};
}

struct Carrier {
    qint64 id;
    QString name;
};

Carrier findCarrier(fb::Database &db, const PartieLue &seller)
{
    // The seller's `identifiant` is read as a SIRET.
    const QString siren = sirenOf(seller.siren, seller.identifiant, seller.tva);
    const QString vat = NumeroTvaCompact(seller.tva);
    // Without either number no carrier can be compared, so the import stops instead of matching by
    // name.
    if (siren.isEmpty() && vat.isEmpty())
        throw Error(QStringLiteral("La facture ne donne ni le SIREN ni le numéro de TVA de son vendeur « %1 » : le "
                                   "transporteur ne peut pas être reconnu.")
                        .arg(seller.nom));
    DbOperation op(db, false, fb::ReadCommittedRead);
    // All carriers are read and compared here, because their stored numbers need the same
    // normalisation as the invoice's. The order by name decides which two names the ambiguity
    // message shows.
    auto query = op.prepare(QStringLiteral(
        "select E.ID, E.NOM, E.SIRET, F.F_SIREN, F.F_TVA, F.F_TVA_INTRACOMMUNAUTAIRE from ENTREPRISES E "
        "join ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID left join ENTREPRISES_FACTURATION F on "
        "F.ID_ENTREPRISE = E.ID where C.CATEGORIES = 'Transporteurs' order by E.NOM"));
    query->execute();
    QList<Carrier> found;
    while (query->fetch()) {
        // The intra-community VAT number takes precedence over F_TVA when both are filled.
        const QString vatNumber = query->asString(QStringLiteral("F_TVA_INTRACOMMUNAUTAIRE")).isEmpty()
                                      ? query->asString(QStringLiteral("F_TVA"))
                                      : query->asString(QStringLiteral("F_TVA_INTRACOMMUNAUTAIRE"));
        const QString carrierSiren =
            sirenOf(query->asString(QStringLiteral("F_SIREN")), query->asString(QStringLiteral("SIRET")), vatNumber);
        // A carrier matches on either number. An empty invoice number never matches, so two empty
        // values are not taken as equal.
        const bool sameSiren = !siren.isEmpty() && carrierSiren == siren;
        const bool sameVat = !vat.isEmpty() && NumeroTvaCompact(vatNumber) == vat;
        const Carrier carrier{query->asInt64(QStringLiteral("ID")), query->asString(QStringLiteral("NOM"))};
        // A company can come back on several rows through the joins; it is kept once, by its id.
        if ((sameSiren || sameVat) &&
            std::none_of(found.begin(), found.end(), [&](const Carrier &c) { return c.id == carrier.id; }))
            found << carrier;
    }
    op.commit();
    // The filter on "." drops the empty entries, so a seller with only a VAT number shows just
    // "TVA …" without a stray comma.
    const QString numbers = QStringList{siren.isEmpty() ? QString() : QStringLiteral("SIREN ") + siren,
                                        vat.isEmpty() ? QString() : QStringLiteral("TVA ") + vat}
                                .filter(QRegularExpression(QStringLiteral(".")))
                                .join(QStringLiteral(", "));
    if (found.isEmpty())
        throw Error(QStringLiteral("Aucun transporteur n'a les numéros du vendeur « %1 » (%2) : renseignez-les dans "
                                   "ses données de facturation.")
                        .arg(seller.nom, numbers));
    // Ambiguous numbers stop the import rather than picking one; the message names the first two
    // carriers by name.
    if (found.size() > 1)
        throw Error(QStringLiteral("Plusieurs transporteurs ont les numéros du vendeur « %1 » (%2) : %3.")
                        .arg(seller.nom, numbers, found[0].name + QStringLiteral(", ") + found[1].name));
    return found.first();
}

struct Order {
    qint64 carrier = 0;
    QString carrierName;
    QDate created;
    QString delivery;
    std::optional<Currency> cost;
};

// Returns nothing when transport `sId` has no row. Its cost stays empty when C_PRIX_FACTURE is
// null, which is not the same as a zero cost. The delivery text is "name - city".
std::optional<Order> findOrder(fb::Database &db, qint64 sId)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral(
        "select T_ID, T_NOM, S_DATE_CREATION, L_NOM, L_VILLE, C_PRIX_FACTURE from LIVRAISONS0 where S_ID = :sID"));
    query->setInt64(QStringLiteral("sID"), sId);
    query->execute();
    std::optional<Order> order;
    if (query->fetch()) {
        order = Order{query->asInt64(QStringLiteral("T_ID")), query->asString(QStringLiteral("T_NOM")),
                      query->asDate(QStringLiteral("S_DATE_CREATION")),
                      query->asString(QStringLiteral("L_NOM")) + QStringLiteral(" - ") +
                          query->asString(QStringLiteral("L_VILLE")),
                      std::nullopt};
        if (!query->isNull(QStringLiteral("C_PRIX_FACTURE"))) {
            const fb::Decimal d = query->asDecimal(QStringLiteral("C_PRIX_FACTURE"));
            order->cost = Currency::fromScaled(d.value, d.scale);
        }
    }
    op.commit();
    return order;
}

} // namespace

RapprochementFacture RapprocherFactureTransporteur(fb::Database &db, const FactureLue &facture)
{
    // Type code 381 marks a credit note; the whole invoice is refused instead of its amounts being
    // taken off the costs.
    if (facture.typeCode == QLatin1String("381"))
        throw Error(QStringLiteral("La facture %1 est un avoir : ses montants ne sont pas des coûts de transport, "
                                   "corrigez les coûts concernés à la main.")
                        .arg(facture.numero));
    const Carrier carrier = findCarrier(db, facture.vendeur);
    RapprochementFacture result;
    result.idTransporteur = carrier.id;
    result.transporteur = carrier.name;
    // The currency defaults to EUR when the invoice gives none, and every proposal carries this
    // one sign.
    const QString sign = SigneMonnaie(facture.monnaie.isEmpty() ? QStringLiteral("EUR") : facture.monnaie);
    for (const LigneLue &line : facture.lignes) {
        // A line without its own reference falls back on the invoice's buyer reference; a result
        // of 0 means no transport number was found in it.
        const QString reference = line.reference.isEmpty() ? facture.referenceAcheteur : line.reference;
        const qint64 sId = NumeroOrdre(reference);
        auto unmatched = [&](const QString &why) {
            result.nonRapprochees << LigneNonRapprochee{line.id, line.nom, line.montant, why};
        };
        if (sId == 0) {
            unmatched(QStringLiteral("aucun numéro de transport dans sa référence"));
            continue;
        }
        const std::optional<Order> order = findOrder(db, sId);
        if (!order) {
            unmatched(QStringLiteral("le transport n° %1 n'existe pas").arg(sId));
            continue;
        }
        // When the transport stores a carrier id, it must equal the one found. Otherwise only the
        // stored carrier name is compared, ignoring case.
        const bool ours = order->carrier > 0 ? order->carrier == carrier.id
                                             : order->carrierName.compare(carrier.name, Qt::CaseInsensitive) == 0;
        if (!ours) {
            unmatched(QStringLiteral("le transport n° %1 est confié à %2").arg(sId).arg(order->carrierName));
            continue;
        }
        // Lines of the same transport merge into one proposal. Lines of 40 and 25 on transport 12
        // give a single proposal for 12, of 65, listing both line ids.
        auto same = std::find_if(result.propositions.begin(), result.propositions.end(),
                                 [sId](const CoutPropose &p) { return p.sId == sId; });
        if (same == result.propositions.end()) {
            result.propositions << CoutPropose{sId, {}, order->created, order->delivery, order->cost, {}, sign};
            // Points at the appended proposal so that the code below fills it the same way as an
            // existing one.
            same = result.propositions.end() - 1;
        }
        same->lignes << line.id;
        same->montant += line.montant;
    }
    return result;
}

int EnregistrerCoutsReels(fb::Database &db, const QList<CoutPropose> &acceptes)
{
    // An empty list opens no transaction.
    if (acceptes.isEmpty())
        return 0;
    DbOperation op(db, false);
    auto update = op.prepare(QStringLiteral(
        "update LIVRAISONS0 set C_PRIX_FACTURE = :sCout, C_MONNAIE_FACTURE = :sMonnaie where S_ID = :sID"));
    int written = 0;
    for (const CoutPropose &cost : acceptes) {
        // The amount is written as its raw scaled value with Currency::Decimals decimals, and the
        // currency code is cut to three characters.
        update->setDecimal(QStringLiteral("sCout"), cost.montant.raw(), Currency::Decimals);
        update->setString(QStringLiteral("sMonnaie"), cost.monnaie.left(3));
        update->setInt64(QStringLiteral("sID"), cost.sId);
        update->execute();
        // Counts only transports actually updated. An `sId` with no row adds nothing, so the
        // result can be below the number of accepted costs.
        written += update->rowsAffected() > 0 ? 1 : 0;
    }
    // All updates are committed together, after the last one has run.
    op.commit();
    return written;
}

} // namespace operations
