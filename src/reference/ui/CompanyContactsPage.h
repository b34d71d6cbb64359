#pragma once

#include "reference/ui/CompanyPage.h"

class TcdsEntreprisesContacts;
namespace platform
{
class DataGrid;
class DataNavigator;
class DBEdit;
class DBMemo;
class WindowBinder;
} // namespace platform

// "Contatcs": the company's contacts by nickname beside the card of the current one (name, first name, nickname,
// telephone, e-mail, comments).
class CompanyContactsPage : public CompanyPage
{
    Q_OBJECT
public:
    CompanyContactsPage(const platform::WindowBinder &binder, platform::RecordSet *company,
                        TcdsEntreprisesContacts *contacts);

    void load(qint64 companyId) override;

private:
    TcdsEntreprisesContacts *contacts_;

    // Controls: private; tests and other code find them by object name
    platform::DataGrid *dbgContacts;
    platform::DataNavigator *DBnContacts;
    platform::DBEdit *dbeCNom;
    platform::DBEdit *dbeCPrenom;
    platform::DBEdit *dbeCSurnom;
    platform::DBEdit *dbeCTelephone;
    platform::DBEdit *dbeCCourriel;
    platform::DBMemo *dbmCCommentaire;
};
