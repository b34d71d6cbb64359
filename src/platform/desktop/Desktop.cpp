/*
 * Finds the program's folders, name, version and locale, and opens addresses on the desktop.
 * openWithDesktop goes through a replaceable opener kept in a function-local static, falling back
 * to QDesktopServices. openLink checks local files first and turns failures into warnings.
 */
#include "platform/desktop/Desktop.h"

#include "platform/desktop/Messages.h"

#include <utility>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

namespace platform {

QString roamingDataFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // Absolute and slash-terminated, so callers can append file names directly.
    return QDir(folder).absolutePath() + '/';
}

QString programFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return dir + '/';
}

QString resourceFolderFor(const QString &programFolder)
{
    // programFolder ends in '/', so "/usr/bin/" plus this relative path cleans to a folder under
    // "/usr/share/"; without that folder, the program's own folder is used.
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("../share/cadrelle-transport"));
    return QFileInfo(installed).isDir() ? installed + '/' : programFolder;
}

QString resourceFolder() { return resourceFolderFor(programFolder()); }

QString programBaseName()
{
    const QString path = QCoreApplication::applicationFilePath();
    // Fallback name when no application path is known.
    return path.isEmpty() ? QStringLiteral("cadrelle-transport") : QFileInfo(path).completeBaseName();
}

QLocale frenchLocale()
{
    const QLocale system = QLocale::system();
    // A French system locale is kept with its own region (fr_CA stays fr_CA); any other language
    // falls back to fr_FR.
    return system.language() == QLocale::French ? system : QLocale(QLocale::French, QLocale::France);
}

QString programVersion()
{
#ifdef CADRELLE_VERSION
    return QStringLiteral(CADRELLE_VERSION);
#else
    return QString();
#endif
}

QString operatingSystemDescription()
{
    return QSysInfo::prettyProductName() + " " + QSysInfo::kernelType() + " " + QSysInfo::kernelVersion();
}

namespace {
DesktopOpener &opener()
{
    static DesktopOpener current;
    return current;
}
} // namespace

DesktopOpener setDesktopOpener(DesktopOpener o) { return std::exchange(opener(), std::move(o)); }

bool openWithDesktop(const QString &urlOrPath)
{
    if (opener())
        return opener()(urlOrPath);
    // Relative paths resolve against the current directory, and text without a scheme is taken as
    // a local file.
    const QUrl url = QUrl::fromUserInput(urlOrPath, QDir::currentPath(), QUrl::AssumeLocalFile);
    return QDesktopServices::openUrl(url);
}

bool openLink(const QString &urlOrPath)
{
    const QUrl url = QUrl::fromUserInput(urlOrPath, QDir::currentPath(), QUrl::AssumeLocalFile);
    const QString shown = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    // A missing local file is reported before the desktop is asked, with its path in native
    // separators.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        ShowWarning(QStringLiteral("Le fichier « %1 » est introuvable.").arg(shown));
        return false;
    }
    if (openWithDesktop(urlOrPath))
        return true;
    ShowWarning(QStringLiteral("Le bureau n'a pas pu ouvrir ce lien. Ouvrez-le vous-même à l'adresse :\n%1").arg(shown));
    return false;
}

} // namespace platform
