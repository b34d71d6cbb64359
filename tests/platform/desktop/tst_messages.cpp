/*
 * Checks that MessageRecorder captures warning texts and answers confirmations with its current
 * answer, which can be changed between calls.
 */
#include "MessageRecorder.h"
#include "TestRegistry.h"

#include <QTest>

class TestMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordsTextsAndAnswersConfirmations()
    {
        MessageRecorder recorder(false);
        platform::ShowWarning("erreur: x");
        QCOMPARE(recorder.texts, QStringList{"erreur: x"});
        // The recorder was built with false, so Confirm returns false until answer is set.
        QVERIFY(!platform::Confirm("Supprimer ?"));
        recorder.answer = true;
        QVERIFY(platform::Confirm("Supprimer ?"));
    }
};
CADRELLE_TEST(TestMessages)
#include "tst_messages.moc"
