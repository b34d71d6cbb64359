/*
 * Checks that fb::text::decode reads bytes as UTF-8 when the whole input is valid UTF-8 and
 * otherwise as Windows-1252, through one data-driven test.
 */
#include "TestRegistry.h"

#include "platform/fb/Text.h"

#include <QTest>

class TestTextDecoding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Valid UTF-8 (a replacement character written as such included) decodes as UTF-8, anything else as
    // Windows-1252.
    void decodesUtf8ElseWindows1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Lyon 69003") << QString("Lyon 69003");
        QTest::newRow("utf-8") << QByteArray("Pr\xC3\xAAte \xE2\x82\xAC") << QString("Prête €");
        QTest::newRow("replacement character")
            << QByteArray("a\xEF\xBF\xBD") << QString("a") + QChar::ReplacementCharacter;
        QTest::newRow("old euro byte") << QByteArray("\x80 12") << QString("€ 12");
        QTest::newRow("latin-1 accents") << QByteArray("\xE9\xE8") << QString("éè");
        // A lead byte with nothing after it makes the input invalid UTF-8, so that byte comes back
        // as its own Windows-1252 character.
        QTest::newRow("cut sequence") << QByteArray("caf\xC3") << QString("cafÃ");
        // The choice covers the whole input: one invalid byte after a valid sequence sends every
        // byte through Windows-1252, so the first three bytes give three characters.
        QTest::newRow("replacement and invalid") << QByteArray("\xEF\xBF\xBD\xFF") << QString("ï¿½ÿ");
        QTest::newRow("empty") << QByteArray("") << QString("");
    }
    void decodesUtf8ElseWindows1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(fb::text::decode(bytes), text);
    }
};
CADRELLE_TEST(TestTextDecoding)

#include "tst_text.moc"
