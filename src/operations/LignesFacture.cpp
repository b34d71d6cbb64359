/*
 * Turns the rows of an invoice-lines record set into LigneFacture values and sorts them, either by
 * group and position for the invoice or by pickup date for a listing. Each row is read by column
 * name into a value, tagged with its record-set row index, and the list is then stable-sorted.
 */
#include "operations/LignesFacture.h"

#include "platform/recordset/RecordSet.h"

#include <algorithm>

namespace operations
{

namespace
{

// A null column stays absent, so a line with no price keeps no price. A value that already holds a
// Currency is taken as it is; any other value is converted through its double.
std::optional<platform::Currency> money(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.userType() == qMetaTypeId<platform::Currency>())
        return value.value<platform::Currency>();
    return platform::Currency::fromDouble(value.toDouble());
}

} // namespace

QList<LigneFacture> LignesFacture(const platform::RecordSet &lignes, OrdreLignes ordre)
{
    // Row keeps the record-set row index so that the Listing order can break ties between equal
    // dates by stored position.
    struct Row {
        LigneFacture ligne;
        int index;
    };
    QList<Row> rows;
    // An inactive record set yields an empty list.
    if (lignes.isActive()) {
        for (int row = 0; row < lignes.rowCount(); ++row) {
            auto value = [&](const char *name) {
                return lignes.valueAt(row, lignes.field(QLatin1String(name)).index());
            };
            LigneFacture l;
            l.groupe = value("ID_GROUPE_TRI").toInt();
            l.position = value("ID_TRI").toInt();
            // A null quantity stays unset, which together with null prices makes the line
            // text-only (texteSeul).
            if (const QVariant q = value("QUANTITE"); !q.isNull())
                l.quantite = q.toInt();
            l.codeArticle = value("CODE_ARTICLE").toString();
            l.reference = value("REFERENCE").toString();
            l.prixUnitaire = money(value("PRIX_UNITAIRE"));
            l.prixTotal = money(value("PRIX_TOTAL"));
            l.jbDate = value("JB_DATE").toDate();
            l.jbCmr = value("JB_CMR").toString();
            l.jbRamasse = value("JB_RAMASSE").toString();
            l.jbLivraison = value("JB_LIVRAISON").toString();
            rows << Row{l, row};
        }
    }
    // In Facture order, rows with the same group and position keep their stored order because the
    // sort is stable.
    std::stable_sort(rows.begin(), rows.end(), [ordre](const Row &a, const Row &b) {
        if (ordre == OrdreLignes::Listing)
            return a.ligne.jbDate != b.ligne.jbDate ? a.ligne.jbDate < b.ligne.jbDate : a.index < b.index;
        return a.ligne.groupe != b.ligne.groupe ? a.ligne.groupe < b.ligne.groupe : a.ligne.position < b.ligne.position;
    });
    QList<LigneFacture> result;
    for (const Row &r : rows)
        result << r.ligne;
    return result;
}

} // namespace operations
