/*
 * Checks the filter expressions of RecordSet on five sample deliveries. Each data row of
 * filtersTheView gives an expression and the IDs it must leave visible, covering comparisons,
 * and/or/not with their precedence, null tests, quoting, wildcards, dates and field-to-field
 * tests. Bad expressions must throw platform::Error while keeping the previous filter in force.
 * Records edited or appended under a filter must enter or leave the view when posted. Every test
 * builds its own set through followUps, so no state passes between tests.
 */
#include "RecordSetFixture.h"
#include "TestRegistry.h"

#include "platform/Error.h"

#include <QTest>

using platform::FieldType;
using platform::RecordSet;

namespace
{

// Deliveries with a follow-up status, a carrier, a price and a variable name, some of them null.
std::unique_ptr<RecordSet> followUps()
{
    // Rows are appended one by one with values set by position, so each list must follow the order
    // of the addField calls. Text such as "120,50" and "15/03/2018" is handed to the Currency and
    // Date fields as strings, and each QVariant() leaves its field null.
    auto set = std::make_unique<RecordSet>();
    set->addField("ID", FieldType::Integer);
    set->addField("S_SUIVI", FieldType::String, 20);
    set->addField("T_ID_ENTREPRISES", FieldType::Integer);
    set->addField("PrixTHT", FieldType::Currency);
    set->addField("variable", FieldType::String, 12);
    set->addField("LIVRE", FieldType::Date);
    set->open();
    // Row 5 repeats row 1's status and variable name in other letter cases, which the
    // case-insensitive and partial-text rows rely on; row 4 holds most of the nulls.
    const QList<QVariantList> rows = {
        {1, "Prête", 3, "120,50", "vFBPath", "15/03/2018"},
        {2, "Commandée", 3, "0", "vFBUser", QVariant()},
        {3, "Prête", 4, "-5", "vWeb", "16/03/2018"},
        {4, QVariant(), 3, QVariant(), "l'apostrophe", QVariant()},
        {5, "prête", QVariant(), "80", "VFBPATH", "01/01/2019"},
    };
    for (const QVariantList &row : rows) {
        set->append();
        for (int i = 0; i < row.size(); ++i)
            set->field(i).setValue(row.at(i));
        set->post();
    }
    return set;
}

// Joins the ID column of the records the view currently shows, e.g. "1,5", so it compares as one
// string with a data row's expected ids.
QString visibleIds(RecordSet &set)
{
    return column(set, "ID").join(',');
}

} // namespace

class TestRecordSetFilters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filtersTheView_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QString>("ids");
        QTest::newRow("text equality") << "variable='vFBPath'" << false << "1";
        // With the option on, row 5's 'VFBPATH' also matches, giving 1,5; without it only row 1
        // does.
        QTest::newRow("case-insensitive option") << "variable='vFBPath'" << true << "1,5";
        QTest::newRow("field name in any case") << "VARIABLE='vWeb'" << false << "3";
        // Row 2's 0, row 3's -5 and row 4's null are left out, so only 120,50 and 80 remain.
        QTest::newRow("number greater") << "PrixTHT>0" << false << "1,5";
        QTest::newRow("number with decimals") << "PrixTHT >= 120.5" << false << "1";
        QTest::newRow("negative number") << "PrixTHT<-1" << false << "3";
        QTest::newRow("and in parentheses") << "(S_SUIVI='Prête') and (T_ID_ENTREPRISES=3)" << false << "1";
        QTest::newRow("or") << "S_SUIVI='Commandée' OR T_ID_ENTREPRISES=4" << false << "2,3";
        QTest::newRow("not") << "not (T_ID_ENTREPRISES=3)" << false << "3,5";
        // Row 4's null status and row 5's lower-case 'prête' both differ from 'Prête', giving
        // 2,4,5.
        QTest::newRow("different") << "S_SUIVI<>'Prête'" << false << "2,4,5";
        // Read as ID=1 or (ID=2 and ID=3); the right-hand part matches nothing, so only 1 remains.
        QTest::newRow("and binds before or") << "ID=1 or ID=2 and ID=3" << false << "1";
        QTest::newRow("is null") << "PrixTHT is null" << false << "4";
        QTest::newRow("is not null") << "T_ID_ENTREPRISES IS NOT NULL and ID>2" << false << "3,4";
        QTest::newRow("doubled quote") << "variable='l''apostrophe'" << false << "4";
        // Row 4's null status equals the empty text.
        QTest::newRow("null text is empty") << "S_SUIVI=''" << false << "4";
        QTest::newRow("partial text") << "variable='vFB*'" << false << "1,2";
        QTest::newRow("literal first") << "3<ID" << false << "4,5";
        // Row 5's 01/01/2019 passes although it would sort before 16/03/2018 as text, so the
        // literal is compared as a date.
        QTest::newRow("date as text") << "LIVRE>='16/03/2018'" << false << "3,5";
        // Row 4 fails with 4<3, and row 5 compares against a null carrier, so neither shows.
        QTest::newRow("field against field") << "ID<T_ID_ENTREPRISES" << false << "1,2,3";
        QTest::newRow("empty filter") << "" << false << "1,2,3,4,5";
    }
    void filtersTheView()
    {
        QFETCH(QString, expression);
        QFETCH(bool, caseInsensitive);
        QFETCH(QString, ids);
        auto set = followUps();
        set->setFilterOptions({caseInsensitive, false});
        set->setFilter(expression);
        set->setFiltered(true);
        QCOMPARE(visibleIds(*set), ids);
        // recordCount follows the filtered view; even the empty filter gives five, since
        // "1,2,3,4,5" splits into five parts.
        QCOMPARE(set->recordCount(), ids.split(',').size());
        set->setFiltered(false);
        // Turning filtering off must bring all five records back.
        QCOMPARE(visibleIds(*set), QString("1,2,3,4,5"));
    }

    void refusesBadExpressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("unknown field") << "INCONNU=1";
        QTest::newRow("unterminated text") << "variable='abc";
        QTest::newRow("missing operand") << "ID=";
        QTest::newRow("missing operator") << "ID 3";
        QTest::newRow("unbalanced") << "(ID=3";
        QTest::newRow("trailing") << "ID=3)";
        QTest::newRow("dangling and") << "ID=3 and";
        // 'trois' cannot become an Integer, so this expression is refused as soon as it is set.
        QTest::newRow("text into integer") << "ID='trois'";
        QTest::newRow("stray character") << "ID=3 ; drop";
        QTest::newRow("is without null") << "ID is 3";
    }
    void refusesBadExpressions()
    {
        QFETCH(QString, expression);
        auto set = followUps();
        // A working filter is set first, so the test can show that a refused expression throws and
        // leaves both the filter text and the shown records as they were.
        set->setFilter("ID>1");
        set->setFiltered(true);
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->setFilter(expression));
        QCOMPARE(set->filter(), QString("ID>1")); // the previous filter stays
        QCOMPARE(visibleIds(*set), QString("2,3,4,5"));
    }

    void postedRecordsFollowTheFilter()
    {
        auto set = followUps();
        set->setFilter("S_SUIVI='Prête'");
        set->setFiltered(true);
        QCOMPARE(visibleIds(*set), QString("1,3"));
        set->first();
        // Record 1 is edited away from 'Prête'. After post it drops out of the view, and the
        // current record moves to ID 3, the next one still shown.
        set->edit();
        set->field("S_SUIVI").setAsString("Livrée");
        set->post();
        QCOMPARE(visibleIds(*set), QString("3"));
        QCOMPARE(set->field("ID").asInteger(), 3);
        // An appended record that matches the filter appears after post, and unfiltering then
        // shows all six.
        set->append();
        set->field("ID").setAsInteger(6);
        set->field("S_SUIVI").setAsString("Prête");
        set->post();
        QCOMPARE(visibleIds(*set), QString("3,6"));
        set->setFiltered(false);
        QCOMPARE(set->recordCount(), 6);
    }
};
CADRELLE_TEST(TestRecordSetFilters)
#include "tst_filters.moc"
