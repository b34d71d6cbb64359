/*
 * Keeps company documents. Opening widens DESIGNATION and loads with the filter reset, and the two
 * filters reload by company or by document identifier. selectText and bindSelectParams read byId_
 * and filterId_, so both must be set before loadData runs.
 */
#include "reference/TcdsEntreprisesDocuments.h"

#include "session/TConfig.h"
#include "platform/Error.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"

using platform::FieldType;

TcdsEntreprisesDocuments::TcdsEntreprisesDocuments(QObject *owner) : TStore(owner)
{
    defineColumns({"ENTREPRISES_DOCUMENTS",
                   "ID",
                   {
                       {"ID", FieldType::Integer},
                       {"ID_ENTREPRISES", FieldType::Integer},
                       {"DATE_ENR", FieldType::DateTime},
                       {"DESIGNATION", FieldType::String, 50},
                       {"DOCUMENT", FieldType::Blob},
                   }});
    // the store's own statements, kept as they are written
    SetsqlSelect("select First 10 * from ENTREPRISES_DOCUMENTS where ID_ENTREPRISES = :sID_ENTREPRISES");
    SetsqlUpdate("UPDATE OR INSERT INTO ENTREPRISES_DOCUMENTS(ID, ID_ENTREPRISES, DATE_ENR, DESIGNATION, DOCUMENT) "
                 "VALUES (:sID, :sID_ENTREPRISES, :sDATE_ENR, :sDESIGNATION, :sDOCUMENT ) MATCHING(ID) ;");
    afterOpen = [this](RecordSet &) { openDocuments(); };
}

QString TcdsEntreprisesDocuments::selectText() const
{
    // Filtering by identifier uses this fixed select; otherwise sqlSelect is used as set.
    return byId_ ? QStringLiteral("select * from ENTREPRISES_DOCUMENTS where ID = :sID") : fsqlSelect;
}

void TcdsEntreprisesDocuments::bindSelectParams(fb::Statement &statement) const
{
    const QString name = byId_ ? QStringLiteral("sID") : QStringLiteral("sID_ENTREPRISES");
    // A select without the parameter runs unbound.
    if (statement.hasParam(name))
        statement.setInt64(name, filterId_);
}

void TcdsEntreprisesDocuments::openDocuments()
{
    if (!fUIBDatabase)
        return;
    try {
        // older databases held shorter names
        fUIBDatabase->executeImmediate("ALTER TABLE ENTREPRISES_DOCUMENTS ALTER DESIGNATION TYPE VARCHAR(50)");
    } catch (const std::exception &e) {
        // A failing widen is only logged, and an error while logging is swallowed, so the open
        // goes on.
        try {
            WriteLog("TcdsEntreprisesDocuments.AfterOpen erreur: " + platform::errorText(e));
        } catch (...) {
        }
    }
    // The filter is reset to company 0 before loading.
    byId_ = false;
    filterId_ = 0;
    loadData();
}

void TcdsEntreprisesDocuments::reload(bool byId, qint64 id)
{
    // Opening fires afterOpen, which resets the filter and loads. The filter is set only
    // afterwards, and the rows then load again with it.
    if (!isActive())
        open();
    byId_ = byId;
    filterId_ = id;
    loadData();
}

void TcdsEntreprisesDocuments::FiltreByIDEntreprise(qint64 ID_Entreprise) { reload(false, ID_Entreprise); }

void TcdsEntreprisesDocuments::FiltreByID(qint64 ID) { reload(true, ID); }
