#pragma once

#include "db/TStore.h"

#include <QStringList>

namespace fb {
class Database;
}

// The five company categories, in the order they are offered.
const QStringList &CompanyCategories();

// Makes sure the prospects' code generator exists: when it cannot be read it is created and restarted at 0,
// so that the first prospect gets Pro0000000001. A statement that fails shows the database message and the
// next one still runs.
void EnsureProspectGenerator(fb::Database &db);

// What the two company stores share: the record of ENTREPRISES joined to its ENTREPRISES_CATEGORIES row, the
// write-back of a post (identifier and company code of a new company, the company row, the category row) and
// the delete cascade (addresses, documents, contacts, the company and what the company owns elsewhere).
class TCompanyStore : public TStore
{
    Q_OBJECT
public:
    // The company's category row for a code; 0 when there is none.
    static qint64 CompanyIdOfCode(fb::Database &db, const QString &code);
    // The company an address of that code belongs to; 0 when there is none.
    static qint64 CompanyIdOfAddressCode(fb::Database &db, const QString &code);

protected:
    // fullRecord: with APE and PIED_FACTURE. compteExterneSize: width of COMPTE_EXTERNE.
    TCompanyStore(QObject *owner, bool fullRecord);

    // Whether posts and deletes go to the database now.
    virtual bool writesBack() const = 0;
    virtual QString companyUpsertText() const = 0;
    virtual QString categoryUpsertText() const = 0;
    // Full store: counts the company's country on each save.
    virtual bool countsCountry() const { return false; }

    // The next company code of a category; raises when the generator cannot be read.
    QString nextCompanyCode(const QString &category) const;

private:
    void defineFields(bool fullRecord);
    void writeCompany();
    void giveIdentity();
    void upsertCompany(DbOperation &op);
    void upsertCategory(DbOperation &op);
    void deleteCompany();
};
