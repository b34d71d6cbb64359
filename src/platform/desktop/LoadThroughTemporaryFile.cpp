#include "platform/desktop/LoadThroughTemporaryFile.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace platform {

void LoadThroughTemporaryFile(const QByteArray &bytes, const QString &fileName,
                              const std::function<void(const QString &path)> &load)
{
    if (bytes.isEmpty())
        return;
    // a folder of its own: the name is the document's, and nothing else in the temporary folder is touched
    QTemporaryDir folder(QDir::temp().filePath("cadrelle-XXXXXX"));
    if (!folder.isValid())
        throw Error(QStringLiteral("Impossible de créer un dossier temporaire"));
    const QString name = QFileInfo(fileName).fileName().isEmpty() ? QStringLiteral("document")
                                                                  : QFileInfo(fileName).fileName();
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Impossible d'écrire le fichier temporaire %1").arg(file.fileName()));
    file.close();
    load(file.fileName());
}

} // namespace platform
