/*
 * Base of the company tabs: names the page, holds the company store and forwards refresh requests
 * through onReload.
 */
#include "reference/ui/CompanyPage.h"

CompanyPage::CompanyPage(const char *name, platform::RecordSet *company) : company_(company)
{
    setObjectName(QString::fromLatin1(name));
}

void CompanyPage::load(qint64) {}

void CompanyPage::reload()
{
    // With no handler set, a refresh does nothing.
    if (onReload)
        onReload();
}

const QStringList &CompanyPage::addressFields()
{
    static const QStringList fields{"NOM", "RUE_1", "RUE_2", "CODE_POSTAL", "VILLE", "PAYS"};
    return fields;
}
