/*
 * Checks by a text scan, not a parse, that no window header under src declares a control pointer
 * in a public section. publicControls finds each class or struct that has a public base and takes
 * its body by counting braces. It follows the access labels written at the body's own level and
 * reports matching pointer members as "Class::member". One test pins the scanner on a small
 * header. The other runs it over every header that isWindowHeader accepts and fails with the list
 * "file: Class::member".
 */
#include "TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

// Windows keep their controls private: a test or another window finds a control by its object name, so that a
// window may change its layout without breaking code that only cares about its behaviour. Read from the headers of
// the windows (the ui/ folders, the shell and every Tf class).
namespace
{

QString sourceRoot()
{
    // The trailing '/' lets path.mid(root.size()) give a relative path with no leading slash,
    // which is the form isWindowHeader and the messages expect.
    return QDir(QString(CADRELLE_TEST_DATA_DIR) + "/../src").absolutePath() + '/';
}

bool isWindowHeader(const QString &relative)
{
    // A header counts as a window if any of three holds: a "/ui/" segment in its relative path, a
    // place under app/, or a file name beginning with Tf.
    return relative.contains("/ui/") || relative.startsWith("app/") || QFileInfo(relative).fileName().startsWith("Tf");
}

// The control pointers that the public parts of the classes of `text` declare, as "Class::member".
QStringList publicControls(const QString &text)
{
    // Only heads with a public base match, so a class with no base or a private base is never
    // scanned; capture 1 (class or struct) picks the starting access and capture 2 names the
    // class.
    static const QRegularExpression classHead(
        QStringLiteral("\\b(class|struct)\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+[\\w:]+[^{;]*\\{"));
    // Also accepts "public slots:" and the like, so a slots label still changes the current
    // section.
    static const QRegularExpression access(QStringLiteral("^\\s*(public|private|protected)\\s*(slots)?\\s*:"));
    // One declarator per line, anchored at the line's start, with at most "= nullptr" after it. A
    // type outside this list never matches: "TStore *store;" does not, while "QPushButton *bOk =
    // nullptr;" does.
    static const QRegularExpression control(QStringLiteral(
        "^\\s*((?:platform::|board::)?(?:Q[A-Z]\\w*|DB\\w+|Data\\w+|Tf\\w+|TFloating\\w+|TTimeLine|TKys\\w+|DateEdit|"
        "CarrierPicker|FwEditAdresses|MenuBarDef))\\s*\\*\\s*(\\w+)\\s*(=\\s*nullptr\\s*)?;"));
    QStringList found;
    for (auto head = classHead.globalMatch(text); head.hasNext();) {
        const auto match = head.next();
        // Members before any label get the language's default access: private for a class, public
        // for a struct.
        QString section = match.captured(1) == "class" ? "private" : "public";
        qsizetype end = match.capturedEnd();
        // Counting starts at depth 1 just after the opening brace and stops one past the matching
        // '}'; every '{' and '}' character counts, wherever it stands.
        for (int depth = 1; depth > 0 && end < text.size(); ++end)
            depth += text[end] == '{' ? 1 : text[end] == '}' ? -1 : 0;
        // Depth here is relative to the class body, so only direct members are checked: lines
        // inside inline method bodies or nested blocks are skipped.
        int depth = 0;
        for (const QString &line : text.mid(match.capturedEnd(), end - match.capturedEnd()).split('\n')) {
            if (depth == 0) {
                if (const auto a = access.match(line); a.hasMatch())
                    section = a.captured(1);
                else if (const auto c = control.match(line); c.hasMatch() && section == "public")
                    found << match.captured(2) + "::" + c.captured(2);
            }
            // Updated after the checks, so a line that opens a brace is itself still judged at its
            // old depth.
            depth += line.count('{') - line.count('}');
        }
    }
    return found;
}

} // namespace

class TestWindowControls : public QObject
{
    Q_OBJECT
private slots:
    void theReaderSeesAPublicControl()
    {
        // store is public but TStore is not a control type, and eName matches but is private, so
        // bOk is the only hit.
        const QString header = "class TfX : public platform::DataWindow\n{\n    Q_OBJECT\npublic:\n"
                               "    explicit TfX(QWidget *parent = nullptr);\n    TStore *store;\n"
                               "    QPushButton *bOk = nullptr;\nprivate:\n    QLineEdit *eName;\n};\n";
        QCOMPARE(publicControls(header), QStringList{"TfX::bOk"});
    }

    void noWindowDeclaresAPublicControl()
    {
        const QString root = sourceRoot();
        QStringList offenders;
        int windows = 0;
        QDirIterator it(root, {"*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size());
            if (!isWindowHeader(relative))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++windows;
            for (const QString &member : publicControls(QString::fromUtf8(file.readAll())))
                offenders << relative + ": " + member;
        }
        // Guards against a wrong sourceRoot: with no headers found, an empty offender list would
        // otherwise pass.
        QVERIFY2(windows > 20, "the window headers were not found");
        QVERIFY2(offenders.isEmpty(), qPrintable("public controls:\n" + offenders.join('\n')));
    }
};

CADRELLE_TEST(TestWindowControls)
#include "tst_window_controls.moc"
