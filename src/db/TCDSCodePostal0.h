#pragma once

#include "db/TStore.h"

// The postal codes and their towns (CODESPOSTAUX), for keeping them: opens empty, loads what a search asks for,
// writes each posted row (a new row takes its identifier from GEN_CODESPOSTAUX_ID) and deletes. The searched
// texts are bound to the statement, never written into it.
class TCDSCodePostal0 : public TStore
{
    Q_OBJECT
public:
    explicit TCDSCodePostal0(QObject *owner = nullptr);

    // The rows whose postal code contains `cp` and whose country contains `pays` (without regard to case).
    void SearchDataByCodePostalAndPays(const QString &cp, const QString &pays);
    // The rows whose postal code contains `cp`.
    void SearchDataByCodePostal(const QString &cp);
    // Makes sure that the town `ville` exists for the postal code `cp` and the country `pays`: adds the row when
    // there is none; the store then holds the rows of that postal code and country.
    void AddCityByCodePostalAndPays(const QString &cp, const QString &pays, const QString &ville);

protected:
    void bindSelectParams(fb::Statement &statement) const override;

private:
    void reopen();

    QString searchCP_;
    QString searchPays_;
};
