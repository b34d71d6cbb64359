/*
 * Implements LoadPhotoInto. The file is read and checked as an image before the record is touched,
 * so an unreadable file leaves the record as it was.
 */
#include "reference/ui/ReferencePhoto.h"

#include "platform/Error.h"
#include "platform/dataware/DBImage.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/recordset/RecordSet.h"

#include <QDir>
#include <QFile>

bool LoadPhotoInto(platform::RecordSet &set, const QString &fieldName)
{
    const QString path = platform::chooseFileToOpen(QStringLiteral("Charger une photo"),
                                                    QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg);;Image bmp (*.bmp)"),
                                                    QDir::currentPath());
    if (path.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Chargement de l'image abondoné"));
        return false;
    }
    // The set is checked only after the dialog: with no current record, the chosen file is dropped
    // without a message.
    if (!set.isActive() || set.isEmpty())
        return false;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::Error(file.errorString());
        const QByteArray bytes = file.readAll();
        // Decoding only checks that the bytes are a readable image; the raw bytes, not the decoded
        // picture, are stored.
        if (platform::DBImage::decode(bytes).isNull())
            throw platform::Error(QStringLiteral("le fichier n'est pas une image lisible"));
        if (!set.isEditing())
            set.edit();
        set.field(fieldName).setAsBytes(bytes);
        // A post that returns false becomes an error, so it meets the same cancel and warning as a
        // thrown one.
        if (!set.post())
            throw platform::Error(QStringLiteral("l'enregistrement a été refusé"));
        return true;
    } catch (const std::exception &e) {
        // Cancelling discards the whole edit, including any changes that were pending before the
        // photo.
        if (set.isEditing())
            set.cancel();
        platform::ShowWarning(QStringLiteral("Impossible de charger l'image: ") + platform::errorText(e));
        return false;
    }
}
