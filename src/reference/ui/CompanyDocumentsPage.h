#pragma once

#include "reference/ui/CompanyPage.h"

class TcdsEntreprisesDocuments;
class TfrOLEBD;
namespace platform
{
class DataGrid;
class DataNavigator;
class WindowBinder;
} // namespace platform

// "Documents": the files kept for the company, by date and designation, beside the viewer of the current one.
class CompanyDocumentsPage : public CompanyPage
{
    Q_OBJECT
public:
    CompanyDocumentsPage(const platform::WindowBinder &binder, platform::RecordSet *company,
                         TcdsEntreprisesDocuments *documents);

    void load(qint64 companyId) override;

private:
    void showCompanyName();

    TcdsEntreprisesDocuments *documents_;

    // Controls: private; tests and other code find them by object name
    platform::DataGrid *dbgDocuments;
    platform::DataNavigator *DBnDocuments;
    TfrOLEBD *frOLEBDEntreprise;
};
