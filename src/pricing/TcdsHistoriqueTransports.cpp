/*
 * Reads past transport orders for display and never writes them. The constructor defines every
 * column as never written and leaves the select empty. Each Charger… call stores its filter values
 * in members, then load builds the select with its where clause and reopens the store, and
 * bindSelectParams fills the statement's named parameters from those members. The members must
 * therefore be set before load, as both loaders do.
 */
#include "pricing/TcdsHistoriqueTransports.h"

#include "platform/fb/Statement.h"

using platform::FieldType;

namespace {
// The columns of the orders a history shows; read only.
StoreTable historyTable()
{
    std::vector<StoreColumn> columns{
        {"S_ID", FieldType::Integer},
        {"S_DATE_CREATION", FieldType::DateTime},
        {"L_ID_COURANT", FieldType::String, 20},
        {"L_NOM", FieldType::String, 30},
        {"L_CODE_POSTAL", FieldType::String, 10},
        {"L_VILLE", FieldType::String, 60},
        {"C_POIDS", FieldType::Integer},
        {"T_NOM", FieldType::String, 30},
        {"C_PORT_AVANCE", FieldType::Currency},
        {"C_MONNAIE_PORT_AVANCE", FieldType::String, 3},
        {"C_PRIX_FACTURE", FieldType::Currency},
        {"C_MONNAIE_FACTURE", FieldType::String, 3},
        {"C_PRIX_CONVENU", FieldType::Currency},
        {"S_CA", FieldType::Currency},
    };
    for (StoreColumn &c : columns)
        c.write = StoreColumn::Never;
    return {"LIVRAISONS0", "S_ID", columns, "LIVRAISONS"};
}
const QString Period = QStringLiteral("S_DATE_CREATION >= :sDate1 and S_DATE_CREATION < :sDate2");
} // namespace

TcdsHistoriqueTransports::TcdsHistoriqueTransports(QObject *owner) : TStore(owner)
{
    defineColumns(historyTable());
    fsqlSelect.clear(); // empty until a history is asked for
    UpdateBase = false;
}

std::pair<int, int> TcdsHistoriqueTransports::BornesPoids(int poids, int pourCent)
{
    const qint64 w = poids;
    // 64-bit arithmetic keeps w × (100 + p) from overflowing; the division truncates, so 1234 ± 10
    // % gives 1110 to 1357.
    return {int(w * (100 - pourCent) / 100), int(w * (100 + pourCent) / 100)};
}

void TcdsHistoriqueTransports::bindSelectParams(fb::Statement &statement) const
{
    // whole days: from the start of the first to the end of the last
    statement.setDateTime("sDate1", du_.startOfDay());
    // With the strict < in the period, starting at the day after au_ takes in all of the last day.
    statement.setDateTime("sDate2", au_.addDays(1).startOfDay());
    // One binder serves both selects, so each optional parameter is bound only when the current
    // select names it.
    if (statement.hasParam("sClient"))
        statement.setString("sClient", client_);
    if (statement.hasParam("sDep")) {
        statement.setString("sDep", dep_);
        statement.setInteger("sPoidsMin", poidsMin_);
        statement.setInteger("sPoidsMax", poidsMax_);
    }
}

void TcdsHistoriqueTransports::load(const QString &where)
{
    // Rows come back oldest first, ordered by creation time.
    SetsqlSelect(table().selectText() + " where " + where + " order by S_DATE_CREATION");
    close();
    open();
    UpdateBase = false; // read only: a change typed into a grid never reaches the database
}

void TcdsHistoriqueTransports::ChargerClient(const QString &client, const QDate &du, const QDate &au)
{
    client_ = client;
    du_ = du;
    au_ = au;
    load("L_ID_COURANT = :sClient and " + Period);
}

void TcdsHistoriqueTransports::ChargerPoidsEtDep(const QString &dep, int poidsMin, int poidsMax, const QDate &du,
                                                 const QDate &au)
{
    dep_ = dep;
    poidsMin_ = poidsMin;
    poidsMax_ = poidsMax;
    du_ = du;
    au_ = au;
    // The postal code is matched by its prefix, and both weight bounds are included.
    load("L_CODE_POSTAL starting with :sDep and " + Period + " and C_POIDS between :sPoidsMin and :sPoidsMax");
}
