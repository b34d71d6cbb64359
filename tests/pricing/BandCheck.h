#pragma once

#include "PricingFixture.h"

#include <QTest>

// Rows of a weight-band table: the weight, the column that prices it ("" for no price), the factor applied to
// the column's standard value, and the exact details text.
inline void addBandColumns()
{
    QTest::addColumn<double>("poids");
    QTest::addColumn<int>("colis");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("details");
}

inline void bandRow(double poids, const QString &column, const QString &factor = "1", const QString &details = {},
                    int colis = 1)
{
    const QByteArray name = QByteArray::number(poids, 'g', 12) + " kg, " + QByteArray::number(colis) + " colis";
    QTest::newRow(name.constData()) << poids << colis << column << factor << details;
}

// Prices the current row's weight with `carrier` and checks price and details.
inline void checkBand(PricingFixture &f, const QString &carrier)
{
    QFETCH(double, poids);
    QFETCH(int, colis);
    QFETCH(QString, column);
    QFETCH(QString, factor);
    QFETCH(QString, details);
    PricingFixture::Request r;
    r.carrier = carrier;
    r.poids = poids;
    r.colis = colis;
    const PricingFixture::Outcome o = f.price(r);
    if (column.isEmpty()) {
        QVERIFY2(!o.priced, qPrintable("priced " + o.prix.toString(4) + " " + o.details));
        return;
    }
    QVERIFY2(o.priced, qPrintable(o.details));
    QCOMPARE(o.prix, PricingFixture::standard(column) * money(factor));
    if (!details.isNull())
        QCOMPARE(o.details, details);
}
