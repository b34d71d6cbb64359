#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

namespace platform
{
class RecordSet;
}

// A page of the companies window's card (a tab): its controls over the current company and its rows, kept
// private, and what it loads when it shows.
class CompanyPage : public QWidget
{
    Q_OBJECT
public:
    // Loads the page's rows for the current company, whose id is `companyId` (positive); nothing by default.
    virtual void load(qint64 companyId);
    // Asks the window to load the page showing anew (a navigator's "Rafraîchir").
    std::function<void()> onReload;

protected:
    // The page named `name`, over the company store `company`.
    CompanyPage(const char *name, platform::RecordSet *company);

    // The address fields a company hands to its first delivery address and to its billing row.
    static const QStringList &addressFields();
    void reload();

    platform::RecordSet *company_;
};
