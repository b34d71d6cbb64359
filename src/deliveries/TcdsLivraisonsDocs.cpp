/*
 * Stores the files attached to transport orders. Each open of the record set first tries to widen
 * the DESCRIPTIONS column, then loads. FiltreByIDlivraisons turns on byOrder_ for a single load,
 * so selectText and bindSelectParams restrict that load to one ID_LIVRAISONS. Afterwards loads
 * fall back to sqlSelect.
 */
#include "deliveries/TcdsLivraisonsDocs.h"

#include "session/TConfig.h"
#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/fb/Statement.h"

using platform::FieldType;

// Runs at every open, through openStore.
const QString TcdsLivraisonsDocs::Widening =
    QStringLiteral("ALTER TABLE LIVRAISONS_DOCUMENTS ALTER DESCRIPTIONS TYPE VARCHAR(50)");

TcdsLivraisonsDocs::TcdsLivraisonsDocs(QObject *owner) : TStore(owner)
{
    defineColumns({"LIVRAISONS_DOCUMENTS",
                   "ID",
                   {
                       {"ID", FieldType::Integer},
                       {"ID_LIVRAISONS", FieldType::Integer},
                       {"DESCRIPTIONS", FieldType::String, 50},
                       {"COMMENTAIRES", FieldType::Memo},
                       {"DOCUMENTS", FieldType::Blob},
                   }});
    SetsqlSelect(QStringLiteral("select * from LIVRAISONS_DOCUMENTS"));
    afterOpen = [this](RecordSet &) { openStore(); };
}

void TcdsLivraisonsDocs::openStore()
{
    widenDescriptions();
    loadData();
}

// Older databases hold a narrower label column. A database that refuses the change (a wider column, a
// column in use) keeps its column: the attachments load all the same.
void TcdsLivraisonsDocs::widenDescriptions()
{
    if (!fUIBDatabase)
        return;
    Quiet quiet(*this);
    try {
        DbOperation op(*fUIBDatabase, true);
        op.transaction().executeImmediate(Widening);
        op.commit();
    } catch (const std::exception &e) {
        // The error is only logged, so loadData still runs.
        WriteLog("TcdsLivraisonsDocs.widenDescriptions erreur: " + platform::errorText(e));
    }
}

QString TcdsLivraisonsDocs::selectText() const
{
    // The order's number is bound to :sID by bindSelectParams.
    return byOrder_ ? QStringLiteral("select * from LIVRAISONS_DOCUMENTS where ID_LIVRAISONS = :sID") : sqlSelect();
}

void TcdsLivraisonsDocs::bindSelectParams(fb::Statement &statement) const
{
    if (byOrder_)
        statement.setInteger(QStringLiteral("sID"), idLivraison_);
}

void TcdsLivraisonsDocs::FiltreByIDlivraisons(int idLivraison)
{
    byOrder_ = true;
    idLivraison_ = idLivraison;
    // Clears byOrder_ when the call returns, even if it throws, so later loads use sqlSelect
    // again.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{byOrder_};
    if (isActive())
        loadData();
    else
        open();
}
