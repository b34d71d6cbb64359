#pragma once

#include "db/TStore.h"

// Looks up postal codes and their towns (CODESPOSTAUX), at most 100 rows: the first ones of the table
// (fSelectALLCP), or those whose postal code contains CodePostal (fSelectByCP; nothing is loaded while CodePostal
// is empty). The windows only read through it.
class TCDSCodePostal : public TStore
{
    Q_OBJECT
public:
    enum TTypeSqlCP { fSelectALLCP, fSelectByCP, fUpdateOrInsertCP, fDeleteCP };

    explicit TCDSCodePostal(QObject *owner = nullptr);

    TTypeSqlCP SelectCP() const { return fSelectCP; }
    void SetSelectCP(TTypeSqlCP kind) { fSelectCP = kind; }
    // The postal code fSelectByCP looks for.
    QString CodePostal;

    static QString setSqlCP(TTypeSqlCP kind);

protected:
    QString selectText() const override;
    QString updateText() const override { return setSqlCP(fUpdateOrInsertCP); }
    QString deleteText() const override { return setSqlCP(fDeleteCP); }
    QString tableName() const override { return QStringLiteral("CODESPOSTAUX"); }
    void bindSelectParams(fb::Statement &statement) const override;

private:
    TTypeSqlCP fSelectCP = fSelectALLCP;
};
