/*
 * Checks how a Field turns its stored value into text under a French default locale: displayFormat
 * patterns for currency, float, integer, date and boolean values, the output when no format is
 * set, and null shown as empty text. It also checks the default alignment and label. init sets the
 * locale before each test and cleanup puts the earlier one back, so other tests keep their locale.
 */
#include "TestRegistry.h"

#include "platform/recordset/RecordSet.h"

#include <QTest>

using platform::Currency;
using platform::FieldType;
using platform::RecordSet;

class TestFieldDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Saved before the locale changes, so cleanup can restore it.
        previous_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    void cleanup() { QLocale::setDefault(previous_); }

    void showsValuesThroughTheirDisplayFormat_data()
    {
        QTest::addColumn<FieldType>("type");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // Formats use '.' but the output uses the locale's ','. With '#', digits are optional, so
        // 0,5 shows as ",50" and an integer 0 shows as ""; with '0', a digit always appears.
        QTest::newRow("money #.00") << FieldType::Currency << "#.00" << QVariant("1234,5") << "1234,50";
        QTest::newRow("money #.00 below one") << FieldType::Currency << "#.00" << QVariant("0,5") << ",50";
        // Half-even rounding: 2,345 has an even digit before the 5, so it stays at 2,34.
        QTest::newRow("money 0.00 half-even") << FieldType::Currency << "0.00" << QVariant("2,345") << "2,34";
        QTest::newRow("money without format") << FieldType::Currency << "" << QVariant("12,50") << "12,5";
        QTest::newRow("float 0.00") << FieldType::Float << "0.00" << QVariant(3.14159) << "3,14";
        QTest::newRow("float #") << FieldType::Float << "#" << QVariant(1499.6) << "1500";
        QTest::newRow("float without format") << FieldType::Float << "" << QVariant(12.5) << "12,5";
        QTest::newRow("integer #") << FieldType::Integer << "#" << QVariant(0) << "";
        QTest::newRow("integer 0") << FieldType::Integer << "0" << QVariant(0) << "0";
        QTest::newRow("date format") << FieldType::Date << "dd/MM/yy" << QVariant(QDate(2018, 3, 15)) << "15/03/18";
        QTest::newRow("date default") << FieldType::Date << "" << QVariant(QDate(2018, 3, 15)) << "15/03/2018";
        QTest::newRow("date-time default")
            << FieldType::DateTime << "" << QVariant(QDateTime(QDate(2018, 3, 15), QTime(14, 2, 11)))
            << "15/03/2018 14:02:11";
        // The two texts are separated by ';' and false takes the second, "Non".
        QTest::newRow("boolean pair") << FieldType::Boolean << "Oui;Non" << QVariant(false) << "Non";
        QTest::newRow("memo") << FieldType::Memo << "" << QVariant("ligne 1\nligne 2") << "ligne 1\nligne 2";
        QTest::newRow("null") << FieldType::Currency << "#.00" << QVariant() << "";
    }
    void showsValuesThroughTheirDisplayFormat()
    {
        QFETCH(FieldType, type);
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        RecordSet set;
        set.addField("CHAMP", type).setDisplayFormat(format);
        set.open();
        set.append();
        set.field("CHAMP").setValue(value);
        set.post();
        // The current field and displayTextAt for row 0, column 0 must give the same text.
        QCOMPARE(set.field("CHAMP").displayText(), expected);
        QCOMPARE(set.displayTextAt(0, 0), expected);
    }

    void numbersAlignRightAndLabelsDefaultToTheName()
    {
        RecordSet set;
        platform::Field &price = set.addField("PrixTHT", FieldType::Currency);
        platform::Field &name = set.addField("NOM", FieldType::String, 30);
        // Currency fields align right and strings left; the label is the field name until
        // setDisplayLabel replaces it.
        QVERIFY(price.alignment() & Qt::AlignRight);
        QVERIFY(name.alignment() & Qt::AlignLeft);
        QCOMPARE(price.displayLabel(), QString("PrixTHT"));
        price.setDisplayLabel("Prix HT");
        QCOMPARE(price.displayLabel(), QString("Prix HT"));
        QVERIFY(price.isVisible());
    }

private:
    QLocale previous_;
};
CADRELLE_TEST(TestFieldDisplay)
#include "tst_display.moc"
