/*
 * Finds and opens the HTML user guide. helpAddress scans the guide's pages for an element whose id
 * is the window identifier and falls back to index.html. openHelp checks that the file exists,
 * hands its URL to the desktop and warns when either step fails. installHelpKey binds F1 on a
 * window to openHelp, with copies of the identifier and values.
 */
#include "session/ui/Help.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/Messages.h"
#include "session/AppValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QRegularExpression>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

namespace session {

namespace {

const char *const kTableOfContents = "index.html";

// The page of the guide that holds the anchor `id`, or an empty string.
QString pageHolding(const QString &folder, const QString &id)
{
    // Matches id="x" with optional spaces around '='; escaping makes characters such as '.' in the
    // identifier match literally.
    const QRegularExpression anchor(QStringLiteral("\\bid\\s*=\\s*\"%1\"").arg(QRegularExpression::escape(id)));
    // Pages are scanned in name order, so when two hold the anchor, the first by name wins.
    const QStringList pages = QDir(folder).entryList({"*.html"}, QDir::Files, QDir::Name);
    for (const QString &page : pages) {
        QFile file(folder + page);
        // Files over 4 MiB, or files that cannot be opened, are skipped instead of ending the
        // search.
        if (file.size() > 4 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
            continue;
        if (QString::fromUtf8(file.readAll()).contains(anchor))
            return page;
    }
    return {};
}

} // namespace

QString helpFolder(const AppValues &values)
{
    QString folder = values.adAppli;
    if (folder.isEmpty())
        folder = platform::resourceFolder();
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + "help/";
}

QString helpAddress(const AppValues &values, const QString &windowId)
{
    const QString folder = helpFolder(values);
    const QString page = windowId.isEmpty() ? QString() : pageHolding(folder, windowId);
    // The anchor is added only when a page holding it was found; index.html gets no fragment.
    QUrl url = QUrl::fromLocalFile(folder + (page.isEmpty() ? QString(kTableOfContents) : page));
    if (!page.isEmpty())
        url.setFragment(windowId);
    return url.toString();
}

bool openHelp(const AppValues &values, const QString &windowId)
{
    const QUrl url(helpAddress(values, windowId));
    const QString file = QDir::toNativeSeparators(url.toLocalFile());
    // Existence is checked on the local path, where the fragment plays no part.
    if (!QFileInfo::exists(url.toLocalFile())) {
        platform::ShowWarning(QStringLiteral("Le guide de l'utilisateur est introuvable : le fichier « %1 » "
                                             "n'existe pas.")
                                  .arg(file));
        return false;
    }
    if (platform::openWithDesktop(url.toString()))
        return true;
    // A path typed by hand loses the fragment, so the message names the section separately.
    QString where = file;
    if (url.hasFragment())
        where += QStringLiteral("\n(section « %1 »)").arg(url.fragment());
    platform::ShowWarning(QStringLiteral("Aucun navigateur n'a pu ouvrir le guide de l'utilisateur. "
                                         "Ouvrez vous-même le fichier :\n%1")
                              .arg(where));
    return false;
}

void installHelpKey(QWidget *window, const QString &windowId, const AppValues &values)
{
    if (!window)
        return;
    // Parented to the window, the shortcut is destroyed with it, and the window as context object
    // ends the connection too. WidgetWithChildrenShortcut makes F1 fire while focus is in any of
    // its controls.
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setObjectName("raccourciAide");
    key->setContext(Qt::WidgetWithChildrenShortcut);
    // the values as the window opened: the window may outlive the ones it was given
    QObject::connect(key, &QShortcut::activated, window, [windowId, values] { openHelp(values, windowId); });
}

} // namespace session
