/*
 * Checks platform::Currency, a fixed-point amount whose raw value counts ten-thousandths. The
 * slots cover building amounts from doubles, scaled integers and text, arithmetic with half-even
 * rounding, errors on overflow and division by zero, comparisons, rounding to fewer decimals,
 * plain text output and mask formatting in a French locale. Most slots are data-driven: the _data
 * function builds the rows, computing Currency results inside the row where needed, and the paired
 * slot fetches each row and compares raw values. The mask rows also check platform::formatMasked
 * on the double value, except where the two roundings differ.
 */
#include "TestRegistry.h"

#include "platform/Error.h"
#include "platform/money/Currency.h"
#include "platform/money/NumberFormat.h"

#include <QTest>

using platform::Currency;

namespace
{

// Builds a Currency directly from a raw count with no scaling, so raw(12345) is 1.2345.
Currency raw(qint64 tenThousandths)
{
    return Currency::fromRaw(tenThousandths);
}

} // namespace

class TestCurrency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fromDoubleRoundsHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        // With four stored decimals, the fifth decimal decides the rounding. 1.00005 lies halfway
        // between raw 10000 and 10001 and goes to the even 10000, while 1.00015 goes to 10002.
        QTest::newRow("tie down to even") << 1.00005 << qint64(10000);
        QTest::newRow("tie up to even") << 1.00015 << qint64(10002);
        QTest::newRow("negative tie") << -1.00005 << qint64(-10000);
        QTest::newRow("negative tie up") << -1.00015 << qint64(-10002);
        QTest::newRow("above tie") << 2.000051 << qint64(20001);
        // 0.1 + 0.2 is not exactly 0.3 as a double, yet it must still give raw 3000.
        QTest::newRow("binary noise") << 0.1 + 0.2 << qint64(3000);
        QTest::newRow("tiny") << 1e-300 << qint64(0);
        // With 16 significant digits, near the limit of double precision, this row must still land
        // exactly on 1234567890123456.
        QTest::newRow("large") << 123456789012.3456 << qint64(1234567890123456);
    }
    void fromDoubleRoundsHalfEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(Currency::fromDouble(value).raw(), expected);
    }

    void fromScaledRoundsAndScales_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<qint64>("expected");
        // Each row is an integer with scale decimals. Scale 4 is kept as is. Smaller scales
        // multiply up: 12345 at scale 2 is 123.45, which is raw 1234500. Scale 5 divides by ten
        // with half-even rounding: 123455 gives 12345.5, which rounds to 12346, and 123445 gives
        // 12344.5, which rounds to 12344. Scale -2 makes 7 mean 700 units.
        QTest::newRow("numeric(15,4)") << qint64(123456) << 4 << qint64(123456);
        QTest::newRow("two decimals") << qint64(12345) << 2 << qint64(1234500);
        QTest::newRow("units") << qint64(-7) << 0 << qint64(-70000);
        QTest::newRow("five decimals, odd tie up") << qint64(123455) << 5 << qint64(12346);
        QTest::newRow("five decimals, even tie down") << qint64(123445) << 5 << qint64(12344);
        QTest::newRow("negative tie") << qint64(-123445) << 5 << qint64(-12344);
        QTest::newRow("negative scale") << qint64(7) << -2 << qint64(7000000);
    }
    void fromScaledRoundsAndScales()
    {
        QFETCH(qint64, value);
        QFETCH(int, scale);
        QFETCH(qint64, expected);
        QCOMPARE(Currency::fromScaled(value, scale).raw(), expected);
    }

    void parsesFrenchAndPlainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("expected");
        // Either a comma or a dot can be the decimal mark. In both mixed rows the later mark is
        // the decimal one and the earlier one is grouping. Spaces, no-break spaces and a trailing
        // € are accepted. A second comma, trailing letters, two signs or a value too large are
        // rejected.
        QTest::newRow("french grouping") << "1 234,50" << true << qint64(12345000);
        QTest::newRow("no-break space") << QString("1\u00A0234,5") << true << qint64(12345000);
        QTest::newRow("dot") << "1234.5" << true << qint64(12345000);
        QTest::newRow("negative") << "-12,3456" << true << qint64(-123456);
        QTest::newRow("plus") << "+3" << true << qint64(30000);
        QTest::newRow("dot groups, comma decimal") << "1.234,56" << true << qint64(12345600);
        QTest::newRow("comma groups, dot decimal") << "1,234.56" << true << qint64(12345600);
        QTest::newRow("currency sign") << "12,50 €" << true << qint64(125000);
        QTest::newRow("leading point") << ",5" << true << qint64(5000);
        QTest::newRow("five decimals tie") << "1,00005" << true << qint64(10000);
        QTest::newRow("five decimals tie up") << "1,00015" << true << qint64(10002);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
        QTest::newRow("trailing junk") << "12a" << false << qint64(0);
        QTest::newRow("double sign") << "--1" << false << qint64(0);
        QTest::newRow("out of range") << "99999999999999999999" << false << qint64(0);
    }
    void parsesFrenchAndPlainText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, expected);
        const auto parsed = Currency::tryParse(text);
        QCOMPARE(parsed.has_value(), valid);
        // Invalid text gives an empty optional from tryParse, and parse on the same text must
        // throw platform::Error.
        if (valid)
            QCOMPARE(parsed->raw(), expected);
        else
            QVERIFY_THROWS_EXCEPTION(platform::Error, Currency::parse(text));
    }

    void productsAndQuotientsRoundHalfEven_data()
    {
        QTest::addColumn<Currency>("result");
        QTest::addColumn<qint64>("expected");
        // 0.0001 × 0.5 is 0.00005, a tie that goes to the even raw 0. Raw 3 gives 1.5, which
        // rounds to 2. 1.2345 × 1.1 is 1.35795, raw 13579.5, which ties up to the even 13580.
        QTest::newRow("0.0001 * 0.5 ties to 0") << raw(1) * raw(5000) << qint64(0);
        QTest::newRow("0.0003 * 0.5 ties to 0.0002") << raw(3) * raw(5000) << qint64(2);
        QTest::newRow("-0.0003 * 0.5") << raw(-3) * raw(5000) << qint64(-2);
        QTest::newRow("1.2345 * 1.1") << raw(12345) * raw(11000) << qint64(13580);
        QTest::newRow("times integer") << raw(12345) * 3 << qint64(37035);
        QTest::newRow("integer times") << 3 * raw(-12345) << qint64(-37035);
        // raw 5 × 0.1 is raw 0.5, a tie that rounds to 0. 1.5 × raw 3 is 4.5, which rounds to 4.
        QTest::newRow("times double exact decimal") << raw(5) * 0.1 << qint64(0);
        QTest::newRow("times double") << Currency::fromUnits(10) * 0.1 << qint64(10000);
        QTest::newRow("double times") << 1.5 * raw(3) << qint64(4);
        // 1/3 is raw 3333.33, which rounds to 3333. 2/3 is raw 6666.67, which rounds to 6667. raw
        // 3 / 2 is 1.5, which rounds to 2.
        QTest::newRow("1 / 3") << Currency::fromUnits(1) / 3 << qint64(3333);
        QTest::newRow("2 / 3") << Currency::fromUnits(2) / 3 << qint64(6667);
        QTest::newRow("-2 / 3") << Currency::fromUnits(-2) / 3 << qint64(-6667);
        QTest::newRow("0.0001 / 2") << raw(1) / 2 << qint64(0);
        QTest::newRow("0.0003 / 2") << raw(3) / 2 << qint64(2);
        QTest::newRow("10 / 4 as currency") << Currency::fromUnits(10) / Currency::fromUnits(4) << qint64(25000);
        QTest::newRow("divided by double") << Currency::fromUnits(1) / 0.3 << qint64(33333);
        // 8e14 units is raw 8e18. Multiplying by raw 5000 gives 4e22 before rescaling, which is
        // beyond qint64, yet the result 4e18 fits. The quotient below likewise goes through 8e22.
        QTest::newRow("wide intermediate")
            << Currency::fromUnits(800000000000000) * raw(5000) << qint64(4000000000000000000);
        QTest::newRow("wide quotient") << Currency::fromUnits(800000000000000) / Currency::fromUnits(2)
                                       << qint64(4000000000000000000);
        QTest::newRow("sum") << raw(15) + raw(-20) << qint64(-5);
        QTest::newRow("negation") << -raw(7) << qint64(-7);
    }
    void productsAndQuotientsRoundHalfEven()
    {
        QFETCH(Currency, result);
        QFETCH(qint64, expected);
        QCOMPARE(result.raw(), expected);
    }

    void refusesDivisionByZeroAndOverflow()
    {
        const Currency one = Currency::fromUnits(1);
        // All three zero divisors throw. big is raw 9e18, so doubling it passes qint64's maximum
        // of about 9.22e18, and fromUnits(1e15) alone is raw 1e19. A failed += leaves kept
        // unchanged.
        QVERIFY_THROWS_EXCEPTION(platform::Error, one / Currency());
        QVERIFY_THROWS_EXCEPTION(platform::Error, one / 0);
        QVERIFY_THROWS_EXCEPTION(platform::Error, one / 0.0);
        const Currency big = Currency::fromUnits(900000000000000);
        QVERIFY_THROWS_EXCEPTION(platform::Error, big * 2);
        QVERIFY_THROWS_EXCEPTION(platform::Error, big + big);
        QVERIFY_THROWS_EXCEPTION(platform::Error, -big - big);
        QVERIFY_THROWS_EXCEPTION(platform::Error, Currency::fromUnits(1000000000000000));
        Currency kept = big;
        QVERIFY_THROWS_EXCEPTION(platform::Error, kept += big);
        QCOMPARE(kept, big);
    }

    void comparesAndTestsZero()
    {
        QVERIFY(raw(-1) < Currency());
        QVERIFY(Currency::fromUnits(2) > Currency::fromScaled(199, 2));
        // A double and French text for 12.5 must give equal amounts.
        QCOMPARE(Currency::fromDouble(12.5), Currency::parse("12,50"));
        QVERIFY(Currency().isZero());
        QVERIFY(!raw(1).isZero());
        QCOMPARE(raw(-12345).toDouble(), -1.2345);
    }

    void roundsToDecimals_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<qint64>("expected");
        // Rounding to fewer decimals is half-even: 1.005 and 1.015 are ties that go to the even
        // digit, 1.0251 is past the tie, and -1.035 ties to -1.04.
        QTest::newRow("1.005 -> 1.00") << qint64(10050) << 2 << qint64(10000);
        QTest::newRow("1.015 -> 1.02") << qint64(10150) << 2 << qint64(10200);
        QTest::newRow("1.0251 -> 1.03") << qint64(10251) << 2 << qint64(10300);
        QTest::newRow("-1.035 -> -1.04") << qint64(-10350) << 2 << qint64(-10400);
        QTest::newRow("2.5 -> 2") << qint64(25000) << 0 << qint64(20000);
        QTest::newRow("3.5 -> 4") << qint64(35000) << 0 << qint64(40000);
        QTest::newRow("four decimals unchanged") << qint64(12345) << 4 << qint64(12345);
    }
    void roundsToDecimals()
    {
        QFETCH(qint64, value);
        QFETCH(int, decimals);
        QFETCH(qint64, expected);
        QCOMPARE(raw(value).rounded(decimals).raw(), expected);
    }

    void writesTextWithoutGrouping_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        // toString writes no group separators and pads to the requested decimals with the given
        // mark. -0.0040 rounds to 0,00 and loses its sign. The qint64 maximum prints in full.
        QTest::newRow("two decimals") << qint64(12345000) << 2 << ","
                                      << "1234,50";
        QTest::newRow("dot") << qint64(12345000) << 2 << "."
                             << "1234.50";
        QTest::newRow("negative") << qint64(-5) << 4 << ","
                                  << "-0,0005";
        QTest::newRow("negative rounding to zero") << qint64(-40) << 2 << ","
                                                   << "0,00";
        QTest::newRow("no decimals") << qint64(25000) << 0 << ","
                                     << "2";
        QTest::newRow("large") << qint64(9223372036854775807) << 4 << ","
                               << "922337203685477,5807";
    }
    void writesTextWithoutGrouping()
    {
        QFETCH(qint64, value);
        QFETCH(int, decimals);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(raw(value).toString(decimals, separator.at(0)), expected);
    }

    void formatsWithDisplayMasks_data()
    {
        const QLocale french(QLocale::French, QLocale::France);
        QTest::addColumn<QString>("mask");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        // # marks an optional digit and 0 a required one. In the French locale, the mask's . and ,
        // become the decimal comma and the locale's group separator. A # integer part drops zero,
        // so 0.5 shows as ,50 and zero shows as nothing. Semicolons separate the positive,
        // negative and zero sections, quoted text is copied, and an empty mask trims trailing
        // zeros.
        QTest::newRow("#.00") << "#.00" << qint64(12345000) << "1234,50";
        QTest::newRow("#.00 below one") << "#.00" << qint64(5000) << ",50";
        QTest::newRow("0.00 below one") << "0.00" << qint64(5000) << "0,50";
        QTest::newRow("0.00 negative") << "0.00" << qint64(-34560) << "-3,46";
        QTest::newRow("0.00 half-even") << "0.00" << qint64(10250) << "1,02";
        QTest::newRow("# of zero") << "#" << qint64(0) << "";
        QTest::newRow("# half-even down") << "#" << qint64(125000) << "12";
        QTest::newRow("# half-even up") << "#" << qint64(135000) << "14";
        QTest::newRow("0.## trims zeros") << "0.##" << qint64(12000) << "1,2";
        QTest::newRow("grouping") << "#,##0.00" << qint64(12345678910)
                                  << "1" + french.groupSeparator() + "234" + french.groupSeparator() + "567,89";
        QTest::newRow("literal suffix") << "0.00 \"€\"" << qint64(125000) << "12,50 €";
        QTest::newRow("negative section") << "0.00;(0.00)" << qint64(-125000) << "(12,50)";
        QTest::newRow("zero section") << "0.00;-0.00;\"néant\"" << qint64(0) << "néant";
        QTest::newRow("empty mask") << "" << qint64(12000) << "1,2";
    }
    void formatsWithDisplayMasks()
    {
        QFETCH(QString, mask);
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        const QLocale french(QLocale::French, QLocale::France);
        QCOMPARE(raw(value).format(mask, french), expected);
        // The double formatter must match Currency::format on every row except those whose tag
        // says half-even.
        if (!QByteArray(QTest::currentDataTag()).contains("half-even")) // doubles round ties away from zero
            QCOMPARE(platform::formatMasked(mask, raw(value).toDouble(), french), expected);
    }
};
CADRELLE_TEST(TestCurrency)
#include "tst_currency.moc"
