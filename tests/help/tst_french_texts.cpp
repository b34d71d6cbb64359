/*
 * Checks that the program's windows, main window menus and the Qt dialogs it shows carry no
 * English text while the default locale is French. Each check builds widgets, collects every
 * readable text with textsOf, and runs each text through englishIn. englishIn flags a text that
 * contains a phrase from EnglishPhrases anywhere, or whose whole text, without & marks and a final
 * colon, is one of EnglishWords. englishOf labels each hit with its place and widget, so one
 * failed QVERIFY2 lists every fault at once. theCheckFindsEnglish proves the matcher catches both
 * kinds and leaves a program caption alone.
 */
#include "HelpFixture.h"
#include "TestRegistry.h"

#include "app/TfMain.h"
#include "platform/desktop/ui/MessageDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocumentFragment>

namespace
{

// Words that Qt says in English when its French texts are not loaded (dialog buttons, file dialogs, the edit menu
// of a text field), compared with a whole text, its "&" marks and a final ":" left out.
const QStringList EnglishWords{"Cancel",
                               "Yes",
                               "No",
                               "Yes to All",
                               "No to All",
                               "Open",
                               "Save",
                               "Close",
                               "Apply",
                               "Reset",
                               "Help",
                               "Discard",
                               "Abort",
                               "Retry",
                               "Ignore",
                               "Save All",
                               "Restore Defaults",
                               "Folder",
                               "Directory",
                               "Look in",
                               "File name",
                               "Files of type",
                               "Name",
                               "Size",
                               "Date Modified",
                               "Kind",
                               "Back",
                               "Forward",
                               "Parent Directory",
                               "Create New Folder",
                               "List View",
                               "Detail View",
                               "New Folder",
                               "Recent Places",
                               "My Computer",
                               "Computer",
                               "Show hidden files",
                               "Rename",
                               "Delete",
                               "Undo",
                               "Redo",
                               "Cut",
                               "Copy",
                               "Paste",
                               "Select All",
                               "Copy Link Location",
                               "Today",
                               "Show Details...",
                               "Hide Details...",
                               "All Files (*)",
                               "Insert Unicode control character"};

// What the program once said in English of its own, anywhere in a text.
const QStringList EnglishPhrases{"Connection OK", "Bad Connect", "gbak:", "records written", "records restored"};

// Strips markup only when Qt guesses rich text, so "<b>Cancel</b>" compares as "Cancel"; plain
// text comes back unchanged.
QString plain(QString text)
{
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

// The English of a text, or nothing.
QString englishIn(const QString &raw)
{
    // Trimmed first, so a blank or whitespace-only text reports nothing.
    const QString text = plain(raw).trimmed();
    if (text.isEmpty())
        return {};
    // Phrases are tried first and by substring, so a log line such as "… 10:00:00 Connection OK"
    // matches; the first phrase in list order is returned.
    for (const QString &phrase : EnglishPhrases)
        if (text.contains(phrase))
            return phrase;
    // Traced: "File &name:" loses "&" to give "File name:", then the colon is chopped to give
    // "File name", a listed word. The match is whole-text and case-sensitive, so "Open Dataset"
    // passes.
    QString bare = text;
    bare.remove('&');
    bare = bare.trimmed();
    if (bare.endsWith(':'))
        bare = bare.chopped(1).trimmed();
    return EnglishWords.contains(bare) ? bare : QString();
}

// Every text a user may read in `root` and its children, shown or not: captions, titles, hints, placeholders,
// items of lists, titles of grid columns, pages and menus.
QStringList textsOf(QWidget *root)
{
    QStringList texts;
    // Each entry is a label and a text joined by a tab, and englishOf splits it again; blank texts
    // are never stored.
    const auto add = [&texts](const QString &where, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts << where + "\t" + text;
    };
    // findChildren returns descendants only, so root is prepended; without it the root's own
    // window title and tooltip would go unchecked.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        // Unnamed widgets are labelled by their class name, so a fault can still be traced to a
        // widget.
        const QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
        // Only top-level windows show a title, so a child's windowTitle is passed as empty and
        // dropped.
        add(name + " (titre)", w->isWindow() ? w->windowTitle() : QString());
        add(name + " (bulle)", w->toolTip());
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(name, b->text());
        if (auto *l = qobject_cast<QLabel *>(w))
            add(name, l->text());
        if (auto *g = qobject_cast<QGroupBox *>(w))
            add(name, g->title());
        if (auto *e = qobject_cast<QLineEdit *>(w))
            add(name + " (invite)", e->placeholderText());
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            add(name + " (invite)", e->placeholderText());
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            add(name + " (invite)", c->placeholderText());
            for (int i = 0; i < c->count(); ++i)
                add(name + " (liste)", c->itemText(i));
        }
        if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                add(name + " (page)", t->tabText(i));
        if (auto *m = qobject_cast<QMenu *>(w))
            add(name + " (menu)", m->title());
        // Column titles come from the model's horizontal header and are read only when a model is
        // set.
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                add(name + " (colonne)", v->model()->headerData(c, Qt::Horizontal).toString());
        for (QAction *a : w->actions()) {
            add(name + " (action)", a->text());
            // A tooltip equal to the text without its & marks is skipped, so the same words are
            // not listed twice.
            add(name + " (action)", a->toolTip() == QString(a->text()).remove('&') ? QString() : a->toolTip());
        }
    }
    // Actions owned anywhere under root are read here as well, including those not added to any
    // widget; the same text may then appear twice in the faults.
    for (QAction *a : root->findChildren<QAction *>())
        add(a->objectName() + " (action)", a->text());
    return texts;
}

QStringList englishOf(const QString &where, QWidget *root)
{
    QStringList faults;
    for (const QString &entry : textsOf(root)) {
        // section with start 1 and no end takes everything after the first tab, so a text holding
        // tabs stays whole.
        const QString text = entry.section('\t', 1);
        const QString english = englishIn(text);
        if (!english.isEmpty())
            faults << QString("%1 : %2 : « %3 » (%4)").arg(where, entry.section('\t', 0, 0), text, english);
    }
    return faults;
}

} // namespace

// What the program shows is French: no window says a word of Qt's English (its French texts are loaded, as the
// program loads them) nor an English line of its own.
class TestFrenchTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Set before any slot builds widgets; cleanupTestCase puts the C locale back so later tests
    // are unaffected.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // the check itself: it knows Qt's English when it sees it
    void theCheckFindsEnglish()
    {
        QWidget w;
        auto *cancel = new QPushButton("&Cancel", &w);
        cancel->setObjectName("bAnnuler");
        auto *log = new QLabel("12/03/2026 10:00:00 Connection OK", &w);
        log->setObjectName("mLog");
        auto *fine = new QLabel("Open Dataset", &w); // a caption of the program's own, English as it is given
        Q_UNUSED(fine);
        // Two faults expected: the button's "&Cancel" as a word and the log's "Connection OK" as a
        // phrase; the "Open Dataset" caption counts for none.
        QCOMPARE(englishOf("essai", &w).size(), 2);
    }

    void everyRegisteredWindowIsFrench()
    {
        DemoProgram demo;
        QStringList faults;
        for (const session::WindowEntry &entry : registeredWindows()) {
            // Each window is built with the demonstration arguments and deleted by unique_ptr
            // before the next one is created.
            std::unique_ptr<QWidget> w(entry.create(demo.context, demo.argumentsFor(entry)));
            QVERIFY2(w, qPrintable(entry.id));
            w->show();
            // The short wait lets texts a window sets when shown be present before they are read.
            QTest::qWait(20);
            faults << englishOf(entry.id, w.get());
        }
        // Faults from every window are gathered first, so one run reports them all.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void theMainWindowAndItsMenusAreFrench()
    {
        DemoProgram demo;
        TfMain main(demo.shell.values);
        main.context() = demo.context;
        // Only one bar can be installed, so the menus of both bars are also checked directly
        // below.
        main.installMenu(main.workingMenu());
        QStringList faults = englishOf("fenêtre principale", &main);
        for (MenuBarDef *bar : {main.startMenu(), main.workingMenu()})
            for (QMenu *menu : bar->menus)
                faults << englishOf(bar->objectName(), menu);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // Qt's own dialogs as the program shows them: the file dialogs, a confirmation, the edit menu of a text field
    void qtsOwnDialogsAreFrench()
    {
        QStringList faults;
        // Both kinds of file dialog are shown, and given time to fill their views, since their
        // captions and columns differ.
        for (const platform::FileDialogKind kind : {platform::FileDialogKind::Open, platform::FileDialogKind::Save}) {
            std::unique_ptr<QFileDialog> dialog(platform::FileDialogFor({.kind = kind,
                                                                         .caption = "Fichier de sauvegarde",
                                                                         .filter = "Sauvegarde Brisane (*.FBK *.fbk)",
                                                                         .start = QDir::tempPath()}));
            dialog->show();
            QTest::qWait(50);
            faults << englishOf(kind == platform::FileDialogKind::Save ? "enregistrer" : "ouvrir", dialog.get());
        }
        std::unique_ptr<QMessageBox> question(
            platform::MessageBoxFor(platform::MessageKind::Confirmation, "Supprimer l'enregistrement ?"));
        faults << englishOf("confirmation", question.get());
        // A confirmation must offer exactly two buttons, whatever their words.
        QCOMPARE(question->buttons().size(), 2);
        std::unique_ptr<QMessageBox> message(platform::MessageBoxFor(platform::MessageKind::Warning, "Attention"));
        faults << englishOf("avertissement", message.get());
        QLineEdit edit;
        // The caller owns the menu createStandardContextMenu returns, so unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        faults << englishOf("menu d'un champ", menu.get());
        // An empty menu would pass the check trivially; this proves its actions were actually
        // read.
        QVERIFY(!menu->actions().isEmpty());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};
CADRELLE_TEST(TestFrenchTexts)

#include "tst_french_texts.moc"
