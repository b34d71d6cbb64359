#pragma once

#include "platform/dataware/WindowBinder.h"

#include <QWidget>
#include <functional>

class QPushButton;
class TCDSEntreprises2012;
class TcdsEntreprisesDocuments;
class TfrOLEBD;
namespace platform {
class DBImage;
class RecordSet;
} // namespace platform

// The "Clients" page of the order window: who pays the transport (the order's P_ columns), the client's details and
// logo, "Editer" to choose another client, and the client's documents shown on demand.
class OrderClientPage : public QWidget
{
    Q_OBJECT
public:
    OrderClientPage(const platform::WindowBinder &binder, platform::RecordSet *order, TCDSEntreprises2012 *details,
                    TcdsEntreprisesDocuments *documents);

    // "Editer": choose the client who pays.
    std::function<void()> onEditClient;

private:
    QLayout *buildFields(const platform::WindowBinder &binder, TCDSEntreprises2012 *details);
    QLayout *buildSide(const platform::WindowBinder &binder, TCDSEntreprises2012 *details);
    void buildDocuments(TcdsEntreprisesDocuments *documents);
    void showDocuments(bool shown);

    platform::RecordSet *order_;
    TcdsEntreprisesDocuments *documents_;

    // Controls: private; tests and other code find them by object name
    platform::DBImage *dbiLogoClient;
    QPushButton *bClients;
    QPushButton *bDocumentsClients;
    TfrOLEBD *frDocumentsClients;
};
