/*
 * Keeps a note, per order, of the price "Recalculer" computed and of what it was computed from,
 * and says what has changed since. BasePrix is read through named-column callbacks, from either a
 * record set or a statement row, and is stored as six lines of text. The table and its columns are
 * created on demand. A set of database names, guarded by a mutex and shared by the whole process,
 * remembers which databases already have them. PrixPerime reports changes only while the order's
 * agreed price is still the noted one.
 */
#include "deliveries/PrixConvenu.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "platform/desktop/Desktop.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/recordset/RecordSet.h"

#include <QLocale>
#include <QMutex>
#include <QSet>

using platform::Currency;

namespace livraisons {

namespace {

const QString Table = QStringLiteral("LIVRAISONS_PRIX_CALCULES");

// Postal code and city are joined by a space, with the country in parentheses when there is one:
// "75001", "Paris", "FR" gives "75001 Paris (FR)". With no city, the trailing space is trimmed.
QString place(const BasePrix::Colonnes &c, const char *prefix)
{
    const auto text = [&](const char *name) { return c.texte((QByteArray(prefix) + name).constData()).trimmed(); };
    const QString country = text("PAYS");
    return QStringList{text("CODE_POSTAL"), text("VILLE")}.join(QLatin1Char(' ')).trimmed() +
           (country.isEmpty() ? QString() : QStringLiteral(" (") + country + QLatin1Char(')'));
}

// Uses French digit grouping, and a French decimal comma for metres.
QString kilos(qint64 kg) { return platform::frenchLocale().toString(kg) + QStringLiteral(" kg"); }
QString metres(double m) { return platform::frenchLocale().toString(m, 'f', 1) + QStringLiteral(" m"); }
// Drops the carrier number before the first blank: "12 ABC" gives "ABC".
QString carrierName(const QString &transporteur) { return transporteur.section(QLatin1Char(' '), 1).trimmed(); }

} // namespace

BasePrix BasePrix::De(const Colonnes &c)
{
    BasePrix base;
    base.poids = c.entier("C_POIDS");
    base.colis = c.entier("C_NOMBRE_COLIS");
    base.plancher = c.decimal("C_LINEAIRE");
    base.ramasse = place(c, "R_");
    base.livraison = place(c, "L_");
    // The number comes first so that Changements can compare carriers by number alone and show
    // only the name.
    base.transporteur = QString::number(c.entier("T_ID")) + QLatin1Char(' ') + c.texte("T_NOM").trimmed();
    return base;
}

BasePrix BasePrix::De(const platform::RecordSet &order)
{
    const auto field = [&order](const char *name) -> const platform::Field & {
        return order.field(QString::fromLatin1(name));
    };
    // Null whole numbers and decimals read as 0, so a missing weight and a zero weight give the
    // same basis.
    return De(Colonnes{[&](const char *n) { return field(n).asString(); },
                       [&](const char *n) { return field(n).isNull() ? 0 : field(n).asInt64(); },
                       [&](const char *n) { return field(n).isNull() ? 0.0 : field(n).asFloat(); }});
}

QString BasePrix::texte() const
{
    // One value per line, in the order LireTexte reads them back. The floor length keeps two
    // decimals, so 4.2 is noted as "4.20".
    return QStringList{QString::number(poids), QString::number(colis), QString::number(plancher, 'f', 2), ramasse,
                       livraison, transporteur}
        .join(QLatin1Char('\n'));
}

BasePrix BasePrix::LireTexte(const QString &texte)
{
    // Missing lines read as empty, so a short text gives 0 for the numbers and empty places rather
    // than an error.
    const QStringList parts = texte.split(QLatin1Char('\n'));
    BasePrix base;
    base.poids = parts.value(0).toLongLong();
    base.colis = parts.value(1).toLongLong();
    base.plancher = parts.value(2).toDouble();
    base.ramasse = parts.value(3);
    base.livraison = parts.value(4);
    base.transporteur = parts.value(5);
    return base;
}

QStringList Changements(const BasePrix &calcul, const BasePrix &maintenant)
{
    QStringList changes;
    const auto change = [&changes](bool changed, const QString &what, const QString &before, const QString &now) {
        if (changed)
            changes << QStringLiteral("%1 (%2 → %3)").arg(what, before.isEmpty() ? QStringLiteral("—") : before,
                                                         now.isEmpty() ? QStringLiteral("—") : now);
    };
    // Each change gives one phrase, and an empty value before or after is shown as "—".
    change(calcul.poids != maintenant.poids, QStringLiteral("le poids"), kilos(calcul.poids), kilos(maintenant.poids));
    change(calcul.colis != maintenant.colis, QStringLiteral("le nombre de palettes/colis"),
           QString::number(calcul.colis), QString::number(maintenant.colis));
    // Floor lengths are compared with a 0.001 tolerance rather than by exact equality of doubles.
    change(qAbs(calcul.plancher - maintenant.plancher) > 0.001, QStringLiteral("le plancher"),
           metres(calcul.plancher), metres(maintenant.plancher));
    change(calcul.ramasse != maintenant.ramasse, QStringLiteral("l'adresse de ramasse"), calcul.ramasse,
           maintenant.ramasse);
    change(calcul.livraison != maintenant.livraison, QStringLiteral("l'adresse de livraison"), calcul.livraison,
           maintenant.livraison);
    // Carriers are compared by the number before the first blank only, so a carrier renamed under
    // the same number is not a change; the phrase shows the names.
    change(calcul.transporteur.section(QLatin1Char(' '), 0, 0) != maintenant.transporteur.section(QLatin1Char(' '), 0, 0),
           QStringLiteral("le transporteur"), carrierName(calcul.transporteur), carrierName(maintenant.transporteur));
    return changes;
}

QString QuestionPrixPerime(const Currency &prix, const QStringList &changements, const QString &suite)
{
    // With two changes, the list reads "- le poids (…)" then "- le plancher (…)", one per line,
    // followed by a blank line and `suite`.
    return QStringLiteral("Le prix convenu (%1) a été calculé avant ces changements :\n- %2\n\n%3")
        .arg(prix.toString(2), changements.join(QStringLiteral("\n- ")), suite);
}

namespace {

// The databases of this process known to hold the table of computed prices with its columns.
struct KnownDatabases {
    // Guards `names`, since the set is shared by every caller of the process.
    QMutex mutex;
    QSet<QString> names;
};
KnownDatabases &known()
{
    static KnownDatabases k;
    return k;
}

bool isKnown(const fb::Database &db)
{
    KnownDatabases &k = known();
    const QMutexLocker lock(&k.mutex);
    // Keyed by databaseName(), so connections to the same database share one entry.
    return k.names.contains(db.databaseName());
}

void setKnown(const fb::Database &db)
{
    KnownDatabases &k = known();
    const QMutexLocker lock(&k.mutex);
    k.names.insert(db.databaseName());
}

// The engine's verdict on a name the statement uses and the database lacks: an unknown table or column.
bool namesUnknown(const fb::Error &e) { return e.sqlCode() == -204 || e.sqlCode() == -206; }

} // namespace

void EnsurePrixCalcules(fb::Database &db)
{
    // Once a database is known, no catalogue check is made again in this process.
    if (isKnown(db))
        return;
    EnsureTable(&db, Table);
    EnsureColumn(&db, Table, QStringLiteral("PRIX_CONVENU"), QStringLiteral("NUMERIC(18,4)"));
    EnsureColumn(&db, Table, QStringLiteral("BASE"), QStringLiteral("VARCHAR(400)"));
    // The database is marked only after the table and both columns have been ensured, so an
    // exception leaves it to be checked again on the next call.
    setKnown(db);
}

void AvecPrixCalcules(fb::Database &db, const std::function<void()> &read)
{
    if (!isKnown(db)) {
        // asked of the statement itself rather than of the catalogue: one request less each time
        try {
            // The first run may fail only because the table or a column is missing. A run that
            // succeeds marks the database known without any catalogue request.
            read();
            setKnown(db);
            return;
        } catch (const fb::Error &e) {
            // Any other database error reaches the caller unchanged.
            if (!namesUnknown(e))
                throw;
        }
        // The names were missing: the table and its columns are added, then `read` runs a second
        // time.
        EnsurePrixCalcules(db);
    }
    read();
}

void NoterPrixCalcule(fb::Database &db, qint64 sId, const Currency &prix, const BasePrix &base)
{
    EnsurePrixCalcules(db);
    DbOperation op(db, false);
    // UPDATE OR INSERT matching ID keeps one row per order, so a new computation replaces the
    // previous note.
    auto upsert = op.prepare(QStringLiteral("UPDATE OR INSERT INTO LIVRAISONS_PRIX_CALCULES (ID, PRIX_CONVENU, BASE) "
                                            "VALUES (:sID, :sPRIX, :sBASE) MATCHING (ID)"));
    upsert->setInt64(QStringLiteral("sID"), sId);
    upsert->setParam(QStringLiteral("sPRIX"), prix.toDouble());
    // The basis text is cut to 400 characters to fit the VARCHAR(400) column.
    upsert->setString(QStringLiteral("sBASE"), base.texte().left(400));
    upsert->execute();
    op.commit();
}

namespace {

// The stored order and the note of its computed price, in one read.
const QString SqlEnregistre = QStringLiteral(
    "select L.C_POIDS, L.C_NOMBRE_COLIS, L.C_LINEAIRE, L.R_CODE_POSTAL, L.R_VILLE, L.R_PAYS, L.L_CODE_POSTAL, "
    "L.L_VILLE, L.L_PAYS, L.T_ID, L.T_NOM, L.C_PRIX_CONVENU, P.PRIX_CONVENU as PRIX_CALCULE, P.BASE from LIVRAISONS0 "
    "L left join LIVRAISONS_PRIX_CALCULES P on P.ID = L.S_ID where L.S_ID = :sID");

std::optional<NotePrix> noteOf(const fb::Statement &row)
{
    // BASE is null when the left join found no note, which means there is no note at all.
    if (row.isNull(QStringLiteral("BASE")))
        return std::nullopt;
    return NotePrix{Currency::fromDouble(row.asDouble(QStringLiteral("PRIX_CALCULE"))),
                    BasePrix::LireTexte(row.asString(QStringLiteral("BASE")))};
}

QStringList compare(const fb::Statement &note, const Currency &prix, const BasePrix &maintenant)
{
    return PrixPerime(noteOf(note), prix, maintenant);
}

} // namespace

std::optional<NotePrix> LireNotePrix(const fb::Statement &row) { return noteOf(row); }

QStringList PrixPerime(const std::optional<NotePrix> &note, const Currency &prix, const BasePrix &maintenant)
{
    // For example, a note of 450.00 for 1200 kg, an agreed price still at 450.00 and an order now
    // at 1250 kg give one phrase about the weight. With the agreed price at 480.00, the list is
    // empty.
    if (!note || prix <= Currency() || note->prix != prix)
        return {}; // no computed price, or another price typed since
    return Changements(note->base, maintenant);
}

QStringList PrixPerimeEnregistre(fb::Database &db, qint64 sId, Currency *prix)
{
    // SqlEnregistre joins the computed-price table, so the table is ensured before the select.
    EnsurePrixCalcules(db);
    DbOperation op(db, false);
    auto row = op.prepare(SqlEnregistre);
    row->setInt64(QStringLiteral("sID"), sId);
    row->execute();
    QStringList changes;
    if (row->fetch()) {
        const fb::Statement &r = *row;
        // A null agreed price becomes a zero Currency, which PrixPerime treats as no computed
        // price.
        const Currency agreed = r.isNull(QStringLiteral("C_PRIX_CONVENU"))
                                    ? Currency()
                                    : Currency::fromDouble(r.asDouble(QStringLiteral("C_PRIX_CONVENU")));
        if (prix)
            *prix = agreed;
        // The basis is built from the stored row using the same column names as from a record set,
        // with null numbers read as 0.
        const BasePrix now = BasePrix::De(BasePrix::Colonnes{
            [&](const char *n) { return r.asString(QString::fromLatin1(n)); },
            [&](const char *n) { return r.isNull(QString::fromLatin1(n)) ? 0 : r.asInt64(QString::fromLatin1(n)); },
            [&](const char *n) { return r.isNull(QString::fromLatin1(n)) ? 0.0 : r.asDouble(QString::fromLatin1(n)); }});
        changes = compare(r, agreed, now);
    }
    // An order with no row gives an empty list and leaves `*prix` untouched.
    op.commit();
    return changes;
}

} // namespace livraisons
