/*
 * Binds a picture widget to a record field. load() decodes the field's bytes into image_, sets
 * each context-menu action's enabled state from whether the link can modify, and repaints. The
 * three write paths (file, clipboard image, clear) all end in storeBytes, which puts the record
 * into edit mode, writes through runDataAction and reloads. After any write attempt, image_
 * matches what the field holds. The link's dataChanged signal also reruns load.
 */
#include "platform/dataware/DBImage.h"

#include "platform/dataware/DataAction.h"
#include "platform/desktop/Messages.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QPainter>

namespace platform
{

DBImage::DBImage(QWidget *parent)
    : QFrame(parent), aLoad(new QAction(QString::fromUtf8("Charger une image…"), this)),
      aPaste(new QAction("Coller", this)), aClear(new QAction("Effacer l'image", this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMinimumSize(32, 32);
    aLoad->setObjectName("aLoad");
    aPaste->setObjectName("aPaste");
    aClear->setObjectName("aClear");
    addActions({aLoad, aPaste, aClear});
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(aLoad, &QAction::triggered, this, &DBImage::chooseFile);
    // The clipboard image goes to storeImage, which returns false without writing when the
    // clipboard holds no image.
    connect(aPaste, &QAction::triggered, this, [this] { storeImage(QApplication::clipboard()->image()); });
    connect(aClear, &QAction::triggered, this, &DBImage::clearImage);
    connect(&link_, &FieldDataLink::dataChanged, this, &DBImage::load);
    // Loads once so that the picture and the actions' enabled state match the link before any data
    // source is set.
    load();
}

void DBImage::setReadOnly(bool readOnly)
{
    link_.setReadOnly(readOnly);
    // Reloads so that the actions' enabled state follows the new read-only setting.
    load();
}

void DBImage::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

QImage DBImage::decode(const QByteArray &bytes)
{
    QImage image = QImage::fromData(bytes);
    // A picture stored with its class name first: one length byte, then the name.
    if (image.isNull() && !bytes.isEmpty()) {
        // The byte is read as unsigned, so a first byte above 127 gives a length of 128 to 255,
        // not a negative number. Example: a first byte of 10 means the name fills bytes 1 to 10
        // and the picture is decoded from byte 11 on. At least one byte must follow the name, and
        // the name must start with 'T'.
        const int nameLength = static_cast<unsigned char>(bytes.at(0));
        if (nameLength > 0 && nameLength + 1 < bytes.size() && bytes.at(1) == 'T')
            image = QImage::fromData(bytes.mid(nameLength + 1));
    }
    return image;
}

void DBImage::load()
{
    const bool onRecord = link_.hasRecord();
    // With no record the image is null, so paintEvent draws only the frame and Clear stays
    // disabled.
    image_ = onRecord ? decode(link_.field()->asBytes()) : QImage();
    const bool canWrite = link_.canModify();
    aLoad->setEnabled(canWrite);
    aPaste->setEnabled(canWrite);
    aClear->setEnabled(canWrite && !image_.isNull());
    update();
}

bool DBImage::storeBytes(const QByteArray &bytes)
{
    // When the link refuses edit mode, nothing is written and false is returned.
    if (!link_.edit())
        return false;
    const bool done = runDataAction([&] {
        link_.write([&bytes](Field &f) {
            // Empty bytes clear the field instead of storing an empty value; clearImage relies on
            // this.
            if (bytes.isEmpty())
                f.clear();
            else
                f.setAsBytes(bytes);
        });
    });
    // Reloads whatever the outcome, so a failed write also leaves image_ and the actions showing
    // the field's actual content.
    load();
    return done;
}

bool DBImage::loadFromFile(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    // An unopenable file leaves bytes empty, and decoding empty bytes gives a null image. A
    // missing file therefore gets the same warning as a file that is not a picture.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (decode(bytes).isNull()) {
        ShowWarning(QStringLiteral("Le fichier \"%1\" n'est pas une image lisible.").arg(path));
        return false;
    }
    // The file's own bytes are stored without re-encoding, so a JPEG file stays JPEG in the field.
    return storeBytes(bytes);
}

bool DBImage::storeImage(const QImage &image)
{
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is re-encoded as PNG whatever its source was.
    image.save(&buffer, "PNG");
    return storeBytes(bytes);
}

void DBImage::clearImage()
{
    storeBytes(QByteArray());
}

void DBImage::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QString::fromUtf8("Charger une image"), QString(),
                                                      "Images (*.png *.jpg *.jpeg *.bmp *.gif)");
    // A cancelled dialog gives an empty path, and nothing is done.
    if (!path.isEmpty())
        loadFromFile(path);
}

void DBImage::paintEvent(QPaintEvent *event)
{
    // The frame is drawn first, so the picture lies over it.
    QFrame::paintEvent(event);
    if (image_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = contentsRect();
    if (stretch_) {
        p.drawImage(area, image_);
        return;
    }
    QSize size = image_.size();
    // Example: a 200×100 picture in a 150×150 area scales to 150×75 and is centred with about 37
    // pixels above and below. A picture smaller than the area is enlarged the same way.
    size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    p.drawImage(target, image_);
}

} // namespace platform
