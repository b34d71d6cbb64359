#pragma once

#include "db/TQueryStore.h"

// The company's own drivers (CHAUFFEURS): nickname, name, telephone, e-mail, a comment and a photograph. A new
// driver takes its identifier from GEN_CHAUFFEURS_ID at its first post and keeps it in the record, so that
// posting it again (a photo given right after) updates the same row. No window sets the site: it is written 0.
class TCDSChauffeurs : public TQueryStore
{
    Q_OBJECT
public:
    explicit TCDSChauffeurs(QObject *owner = nullptr);

    void RefreshEntreprisesDoc() { RefreshData(); }
    // The drivers whose nickname contains the text (every driver for an empty text).
    void RechercheSurnom(const QString &text);

protected:
    void bindUpdateParams(fb::Statement &statement) override;
};

// Binds "sID_SITE" as the record's site, 0 when it has none.
void BindSiteOrZero(fb::Statement &statement, const platform::RecordSet &record);
