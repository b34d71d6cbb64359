#pragma once

#include "db/TStore.h"

// The countries used in addresses (PAYS), each with its usage counter. What it loads depends on the statement
// kind: the most used countries first (fSelectnbPays, the first nbPays of them), or one country by name.
class TCDSPays : public TStore
{
    Q_OBJECT
public:
    enum TTypeSqlPays { fSelectByPays, fSelectnbPays, fUpdateOrInsertPays, fDelete };

    explicit TCDSPays(QObject *owner = nullptr);

    TTypeSqlPays Selectpays() const { return fSelectPays; }
    void SetSelectpays(TTypeSqlPays kind) { fSelectPays = kind; }
    int nbPays() const { return fnbPays; }
    void SetnbPays(int count) { fnbPays = count; }
    // The country fSelectByPays looks for (compared without regard to case).
    QString Pays;

    // Next value of GEN_PAYS_ID; 0 when it cannot be read.
    int getIDPays();

    // The statement text of a kind.
    static QString setSqlPays(TTypeSqlPays kind);

protected:
    QString selectText() const override;
    QString updateText() const override { return setSqlPays(fUpdateOrInsertPays); }
    QString deleteText() const override { return setSqlPays(fDelete); }
    QString tableName() const override { return QStringLiteral("PAYS"); }
    void bindSelectParams(fb::Statement &statement) const override;

private:
    TTypeSqlPays fSelectPays = fSelectnbPays;
    int fnbPays = 10;
};
