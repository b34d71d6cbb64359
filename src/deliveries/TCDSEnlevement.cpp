/*
 * Loads, saves and deletes pickup orders in LIVRAISONS0 with this class's own statements. The
 * constructor defines the columns and hooks opening, posting and deleting to loadList, writePickup
 * and deletePickup. Every load goes through runSelect, which binds the parameters and hands the
 * executed query to NewGetData; that method empties the store, refills it and records each row's
 * raw timestamps in loadedTimes_. On save, keptTime uses those timestamps so that an unchanged day
 * is written back with its original time of day rather than midnight.
 */
#include "deliveries/TCDSEnlevement.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/money/Currency.h"

using platform::Currency;
using platform::Field;
using platform::FieldType;

namespace
{

// The client is joined by its company code; a pickup whose client company is gone is still listed, with an
// empty client name.
const char *const kSelect =
    "select L.S_ID_COMPTE,L.S_ID_COMPTE_TYPE,L.S_ID,L.R_NOM,L.R_TYPE,L.S_DATE_CREATION ,L.S_DATE_ENLEVEMENT "
    ",L.T_NOM,L.R_ID,L.R_ID_COURANT,E.NOM,E.VILLE,L.C_NOMBRE_COLIS,L.C_POIDS,L.S_SUIVI,L.S_COMMENTAIRE_INTERNE,"
    "L.S_CA,L.S_MONNAIE_CA, L.S_ID_SITE, L.S_COMMENTAIRE_INTERNE, L.S_ID_EMETTEUR, L.S_NOM_EMETTEUR from "
    "Livraisons0 L LEFT JOIN ENTREPRISES_CATEGORIES C on  L.R_ID_COURANT = C.ID_COURANT LEFT JOIN ENTREPRISES E "
    "on  E.ID = C.ID_ENTREPRISES ";

// A date counts as empty when it is null, is not a valid date-time, or falls on
// platform::ZeroDate; writePickup binds such a date as NULL.
bool isEmptyDate(const Field &f)
{
    return f.isNull() || !f.asDateTime().isValid() || f.asDate() == platform::ZeroDate;
}

// Returns an empty QVariant for a null, invalid or zero date, and otherwise midnight of the row's
// day. The store therefore shows only the day, while NewGetData keeps the exact time in
// loadedTimes_.
QVariant dayOf(const fb::Statement &row, const char *column)
{
    if (row.isNull(column))
        return {};
    const QDateTime value = row.asDateTime(column);
    if (!value.isValid() || value.date() == platform::ZeroDate)
        return {};
    return value.date().startOfDay();
}

} // namespace

TCDSEnlevement::TCDSEnlevement(QObject *owner) : TStore(owner)
{
    // Its own select reads the pickup client's company; its own statements write and delete.
    defineColumns({"LIVRAISONS0",
                   "S_ID",
                   {
                       {"S_ID", FieldType::Integer},
                       {"S_ID_SITE", FieldType::Integer},
                       {"S_ID_COMPTE", FieldType::String, 20},
                       {"S_ID_COMPTE_TYPE", FieldType::String, 15},
                       {"R_NOM", FieldType::String, 30},
                       {"R_TYPE", FieldType::String, 15},
                       {"S_DATE_CREATION", FieldType::DateTime},
                       {"S_DATE_ENLEVEMENT", FieldType::DateTime},
                       {"R_ID_COURANT", FieldType::String, 20},
                       {"EC_NOM", FieldType::String, 30, StoreColumn::Never, "ENTREPRISES.NOM"},
                       {"EC_ID", FieldType::Integer, 0, StoreColumn::Always, "LIVRAISONS0.R_ID"},
                       {"EC_VILLE", FieldType::String, 60, StoreColumn::Never, "ENTREPRISES.VILLE"},
                       {"C_NOMBRE_COLIS", FieldType::Integer},
                       {"C_POIDS", FieldType::Integer},
                       {"T_NOM", FieldType::String, 30}, // the column's width: a carrier's name whole
                       {"S_SUIVI", FieldType::String, 10},
                       {"S_CA", FieldType::Currency}, // an exact amount; empty when not above 0
                       {"S_MONNAIE_CA", FieldType::String, 10},
                       {"S_ID_EMETTEUR", FieldType::Integer},
                       {"S_NOM_EMETTEUR", FieldType::String, 20},
                       {"S_COMMENTAIRE_INTERNE", FieldType::Memo},
                   },
                   "LIVRAISONS"});
    // The select and update texts the store holds are dropped: reading goes through
    // getSqlEnlevement and writing through writePickup and deletePickup.
    fsqlSelect.clear();
    fsqlUpdate.clear();
    // The turnover always shows two decimals.
    field(QStringLiteral("S_CA")).setDisplayFormat(QStringLiteral("#.00"));
    for (const char *day : {"S_DATE_CREATION", "S_DATE_ENLEVEMENT"})
        field(QString::fromLatin1(day)).setDisplayFormat(QStringLiteral("dd/MM/yyyy"));

    // Opening loads the list named by SelectEnlevement; a post writes the row to the database
    // before the local post, and a delete removes it before the local delete.
    afterOpen = [this](RecordSet &) { loadList(); };
    beforePost = [this](RecordSet &) { writePickup(); };
    beforeDelete = [this](RecordSet &) { deletePickup(); };
}

// Every select shares kSelect and keeps only rows whose carrier is 'Enlèvement'. The dated kinds
// use :sDebut and :sFin, which the caller binds. A kind outside the switch returns an empty
// string.
QString TCDSEnlevement::getSqlEnlevement(TTypeSqlEnlevement kind)
{
    switch (kind) {
    case TTypeSqlEnlevement::fEnCoursEnl:
        return kSelect + QStringLiteral("where(L.T_NOM = 'Enlèvement' and S_SUIVI = 'En cours')order by L.S_ID");
    case TTypeSqlEnlevement::fPreteEnl:
        return kSelect + QStringLiteral("where(L.T_NOM = 'Enlèvement' and S_SUIVI = 'Prête')order by L.S_ID");
    case TTypeSqlEnlevement::fRamasseeEnl:
        // Collected pickups are dated by their pickup date, while problems (below) are dated by
        // their creation date.
        return kSelect + QStringLiteral("where L.T_NOM = 'Enlèvement' and S_SUIVI = 'Ramassée' and "
                                        "S_DATE_ENLEVEMENT >=:sDebut and S_DATE_ENLEVEMENT <=:sFin order by L.S_ID");
    case TTypeSqlEnlevement::fProblemeEnl:
        return kSelect + QStringLiteral("where L.T_NOM = 'Enlèvement' and S_SUIVI = 'Problème' and "
                                        "S_DATE_CREATION >=:sDebut and S_DATE_CREATION <=:sFin order by L.S_ID");
    case TTypeSqlEnlevement::fSelectByIDCourant:
        // This list covers every status of one company code, limited by creation date.
        return kSelect + QStringLiteral("where (L.T_NOM = 'Enlèvement' and S_DATE_CREATION >=:sDebut and "
                                        "S_DATE_CREATION <=:sFin and L.R_ID_COURANT =:sCle )order by L.S_ID");
    case TTypeSqlEnlevement::fEmpty:
        // No row is returned for a positive S_ID; writePickup never writes an S_ID of 0 or less.
        return kSelect + QStringLiteral("where (L.S_ID<0 )");
    case TTypeSqlEnlevement::fInsertOrUpdateEnl:
        // The issuer columns S_ID_EMETTEUR and S_NOM_EMETTEUR are read by kSelect but are not part
        // of this write, so an update leaves them as the row holds them.
        return QStringLiteral(
            "UPDATE OR INSERT INTO LIVRAISONS0 (S_ID, S_ID_COMPTE, S_ID_COMPTE_TYPE, R_NOM, "
            "R_TYPE,S_DATE_CREATION,S_DATE_ENLEVEMENT,T_NOM, R_ID, R_ID_COURANT, "
            "C_NOMBRE_COLIS,C_POIDS,S_SUIVI,S_CA,S_MONNAIE_CA, S_ID_SITE,S_COMMENTAIRE_INTERNE  )VALUES (:sS_ID, "
            ":sS_ID_COMPTE,:sS_ID_COMPTE_TYPE,  :sR_NOM , :sR_TYPE ,:sS_DATE_CREATION ,:sS_DATE_ENLEVEMENT ,:sT_NOM, "
            ":sR_ID, :sR_ID_COURANT,:cC_NOMBRE_COLIS,:cC_POIDS,:sS_SUIVI,:sS_CA,:sS_MONNAIE_CA, "
            ":sS_ID_SITE,:sS_COMMENTAIRE_INTERNE  ) MATCHING(S_ID);");
    case TTypeSqlEnlevement::fDeleteEnl:
        return QStringLiteral("DELETE FROM Livraisons0 WHERE  S_ID = :sID");
    }
    return {};
}

QDateTime TCDSEnlevement::DayEnd(const QDate &day)
{
    // The period bounds are compared with "<=", so a row at 18:30 on the last day is still at or
    // before 23:59:59.999 and falls inside the period.
    return QDateTime(day, QTime(23, 59, 59, 999));
}

QString TCDSEnlevement::SiteName(fb::Database &db, int siteId)
{
    // Runs its own read-committed operation on the given database, apart from the store's loads.
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare("SELECT * FROM ENTREPRISES E join entreprises_categories C on E.ID = C.ID_ENTREPRISES "
                            "join ENTREPRISES_ADRESSES A on E.ID =A.ID_ENTREPRISES where A.ID=:sID");
    query->setInteger("sID", siteId);
    query->execute();
    // the company's name: the first NOM of the row (the address has its own)
    const QString name = query->fetch() ? query->asString(query->columnIndex("NOM")) : QString();
    // The statement is closed before the commit; a missing row gives an empty name.
    query->close();
    op.commit();
    return name;
}

void TCDSEnlevement::runSelect(const QString &sql, const std::function<void(fb::Statement &)> &bind)
{
    // Parameters are bound only when a binder is given, and the commit comes after NewGetData has
    // read every row.
    Quiet quiet(*this);
    DbOperation op(*fUIBDatabase, fUIBdbConnected, fb::ReadCommittedRead);
    auto query = op.prepare(sql);
    if (bind)
        bind(*query);
    query->execute();
    NewGetData(*query);
    query->close();
    op.commit();
}

void TCDSEnlevement::loadList()
{
    // Without a database the store stays open with whatever rows it already holds.
    if (!fUIBDatabase)
        return;
    const TTypeSqlEnlevement kind = SelectEnlevement;
    runSelect(getSqlEnlevement(kind), [this, kind](fb::Statement &query) {
        // Only these two lists take period parameters; the other lists used on opening have none.
        if (kind == TTypeSqlEnlevement::fRamasseeEnl || kind == TTypeSqlEnlevement::fProblemeEnl) {
            // whole days: a pickup of the last day is in the period whatever its time
            query.setDateTime("sDebut", DateDebut.date().startOfDay());
            query.setDateTime("sFin", DayEnd(DateFin.date()));
        }
    });
}

void TCDSEnlevement::SelectByIDCourant(const QString &cle, const QDate &debut, const QDate &fin)
{
    // A closed store is opened with afterOpen detached, so opening does not first load the
    // SelectEnlevement list; the handler is restored right after.
    if (!isActive()) {
        const Event load = afterOpen;
        afterOpen = nullptr;
        open();
        afterOpen = load;
    }
    if (!fUIBDatabase)
        return;
    // The binder captures the arguments by reference; runSelect calls it before it returns.
    runSelect(getSqlEnlevement(TTypeSqlEnlevement::fSelectByIDCourant), [&](fb::Statement &query) {
        query.setDateTime("sDebut", debut.startOfDay());
        query.setDateTime("sFin", DayEnd(fin));
        query.setString("sCle", cle);
    });
}

void TCDSEnlevement::NewGetData(fb::Statement &query)
{
    Quiet quiet(*this);
    // Enable's destructor turns the controls back on when the method leaves, whether it returns
    // normally or throws.
    disableControls();
    struct Enable {
        RecordSet &set;
        ~Enable() { set.enableControls(); }
    } enable{*this};
    emptyDataSet();
    // Timestamps from an earlier load are discarded together with its rows.
    loadedTimes_.clear();
    // These helpers map a NULL column to an empty QVariant instead of an empty string or 0.
    const auto text = [&query](const char *column) -> QVariant {
        return query.isNull(column) ? QVariant() : QVariant(query.asString(column));
    };
    const auto integer = [&query](const char *column) -> QVariant {
        return query.isNull(column) ? QVariant() : QVariant(query.asInteger(column));
    };
    BulkLoad load(*this);
    while (query.fetch()) {
        load.beginRow();
        const auto set = [&](const char *name, QVariant value) { load.setValue(field(name).index(), std::move(value)); };
        set("S_ID_COMPTE", text("S_ID_COMPTE"));
        set("S_ID_COMPTE_TYPE", text("S_ID_COMPTE_TYPE"));
        set("S_ID", integer("S_ID"));
        set("R_NOM", text("R_NOM"));
        set("R_TYPE", text("R_TYPE"));
        set("S_DATE_CREATION", dayOf(query, "S_DATE_CREATION"));
        set("S_DATE_ENLEVEMENT", dayOf(query, "S_DATE_ENLEVEMENT"));
        set("T_NOM", text("T_NOM"));
        set("EC_ID", integer("R_ID"));
        set("R_ID_COURANT", text("R_ID_COURANT"));
        set("EC_NOM", text("NOM"));
        set("EC_VILLE", text("VILLE"));
        set("C_NOMBRE_COLIS", integer("C_NOMBRE_COLIS"));
        set("C_POIDS", integer("C_POIDS"));
        set("S_SUIVI", text("S_SUIVI"));
        // A zero or negative turnover is loaded as empty, matching writePickup, which writes a
        // zero amount as NULL.
        const QVariant ca = ColumnValue(query, query.columnIndex("S_CA"), FieldType::Currency);
        set("S_CA", !ca.isNull() && ca.value<Currency>() > Currency() ? ca : QVariant());
        set("S_MONNAIE_CA", text("S_MONNAIE_CA"));
        set("S_ID_EMETTEUR", integer("S_ID_EMETTEUR"));
        set("S_NOM_EMETTEUR", text("S_NOM_EMETTEUR"));
        set("S_COMMENTAIRE_INTERNE", text("S_COMMENTAIRE_INTERNE"));
        // A row without S_ID keeps no timestamps, so keptTime later writes the field's value as it
        // stands.
        if (!query.isNull("S_ID"))
            loadedTimes_[query.asInt64("S_ID")] = {query.asDateTime("S_DATE_CREATION"),
                                                   query.asDateTime("S_DATE_ENLEVEMENT")};
        load.endRow();
    }
    load.finish();
    // The cursor is left on the first loaded row.
    first();
}

// A date whose day the user left alone is written back with the time of day it was read with.
QDateTime TCDSEnlevement::keptTime(const char *name, int which) const
{
    // `which` selects the creation time (0) or the pickup time (1). For example, a pickup loaded
    // at 14:05 on a day and saved with that same day is written back at 14:05. If the day was
    // edited, or the order has no entry in loadedTimes_, the field's own date-time is written.
    const Field &f = field(name);
    const auto kept = loadedTimes_.find(field("S_ID").asInt64());
    if (kept != loadedTimes_.end()) {
        const QDateTime &loaded = which == 0 ? kept->second.first : kept->second.second;
        if (loaded.isValid() && loaded.date() == f.asDate())
            return loaded;
    }
    return f.asDateTime();
}

void TCDSEnlevement::writePickup()
{
    // Without UpdateBase or a database, the post stays local and nothing is written.
    if (!UpdateBase || !fUIBDatabase)
        return;
    Quiet quiet(*this);
    try {
        Field &id = field("S_ID");
        // A new order, or one with an S_ID of 0 or less, gets its key from NextID for "LIVRAISONS"
        // before it is written.
        if (id.isNull() || id.asInt64() <= 0)
            id.setAsInt64(NextID(*fUIBDatabase, QStringLiteral("LIVRAISONS")));
        Field &collected = field("S_DATE_ENLEVEMENT");
        // The date is filled only when it is still empty, so a later save as "Ramassée" keeps the
        // first stamp.
        if (isEmptyDate(collected) && field("S_SUIVI").asString() == Ramassee)
            collected.setAsDateTime(QDate::currentDate().startOfDay());

        DbOperation op(*fUIBDatabase, fUIBdbConnected);
        auto statement = op.prepare(getSqlEnlevement(TTypeSqlEnlevement::fInsertOrUpdateEnl));
        // A null field is bound as SQL NULL rather than as an empty text or 0.
        const auto bindText = [&](const char *param, const char *name) {
            const Field &f = field(name);
            f.isNull() ? statement->setNull(param) : statement->setString(param, f.asString());
        };
        const auto bindInteger = [&](const char *param, const char *name) {
            const Field &f = field(name);
            f.isNull() ? statement->setNull(param) : statement->setInteger(param, f.asInteger());
        };
        statement->setInteger("sS_ID", id.asInteger());
        bindText("sS_ID_COMPTE", "S_ID_COMPTE");
        bindText("sS_ID_COMPTE_TYPE", "S_ID_COMPTE_TYPE");
        bindText("sR_NOM", "R_NOM");
        bindText("sR_TYPE", "R_TYPE");
        // An empty date is written as NULL; a set date goes through keptTime to keep the time it
        // was loaded with.
        isEmptyDate(field("S_DATE_CREATION")) ? statement->setNull("sS_DATE_CREATION")
                                              : statement->setDateTime("sS_DATE_CREATION", keptTime("S_DATE_CREATION", 0));
        isEmptyDate(collected) ? statement->setNull("sS_DATE_ENLEVEMENT")
                               : statement->setDateTime("sS_DATE_ENLEVEMENT", keptTime("S_DATE_ENLEVEMENT", 1));
        statement->setString("sT_NOM", Enlevement); // whatever the field holds
        bindInteger("sR_ID", "EC_ID");
        bindText("sR_ID_COURANT", "R_ID_COURANT");
        bindInteger("cC_NOMBRE_COLIS", "C_NOMBRE_COLIS");
        bindInteger("cC_POIDS", "C_POIDS");
        bindText("sS_SUIVI", "S_SUIVI");
        bindInteger("sS_ID_SITE", "S_ID_SITE");
        bindText("sS_COMMENTAIRE_INTERNE", "S_COMMENTAIRE_INTERNE");
        const Field &ca = field("S_CA");
        // A zero amount is written as NULL; any other amount is bound as a decimal at the
        // Currency::Decimals scale.
        if (ca.isNull() || ca.asCurrency() == Currency())
            statement->setNull("sS_CA"); // no turnover
        else
            statement->setDecimal("sS_CA", ca.asCurrency().raw(), Currency::Decimals);
        bindText("sS_MONNAIE_CA", "S_MONNAIE_CA");
        statement->execute();
        op.commit();
        // The local carrier is set only after the commit, so it matches what the database holds.
        field("T_NOM").setAsString(Enlevement);
    } catch (const std::exception &e) {
        // the record stays posted locally; the row is not written
        platform::ShowWarning("opération impossible = " + platform::errorText(e));
    }
}

void TCDSEnlevement::deletePickup()
{
    // As with writing, without UpdateBase or a database only the local record is removed.
    if (!UpdateBase || !fUIBDatabase)
        return;
    Quiet quiet(*this);
    // The key is read before the write runs and is captured by value in the callback.
    const int id = field("S_ID").asInteger();
    // a refusal is shown and the record leaves the store all the same
    runWrite([id](DbOperation &op) {
        auto statement = op.prepare(getSqlEnlevement(TTypeSqlEnlevement::fDeleteEnl));
        statement->setInteger("sID", id);
        statement->execute();
    });
}
