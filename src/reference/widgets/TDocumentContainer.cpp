/*
 * Keeps one loaded document's bytes, name and decoded picture, and shows them in a single label.
 * LoadBytes clears the previous document and then decodes the new one. A picture is rescaled to
 * the label on every resize; any other file is shown as a text card. DoVerbPrimary writes the
 * bytes into a temporary folder that is kept until the next DestroyObject.
 */
#include "reference/widgets/TDocumentContainer.h"

#include "platform/Error.h"
#include "platform/desktop/Desktop.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {
QString sizeText(qint64 size)
{
    const QLocale locale = platform::frenchLocale();
    // Example: 500 gives "500 octets"; 1536 gives 1536 / 1024 = 1.5, written with one decimal in
    // the locale and followed by Ko; 1048576 gives 1.0 Mo.
    if (size < 1024)
        return QStringLiteral("%1 octets").arg(size);
    if (size < 1024 * 1024)
        return locale.toString(size / 1024.0, 'f', 1) + " Ko";
    return locale.toString(size / (1024.0 * 1024.0), 'f', 1) + " Mo";
}
} // namespace

TDocumentContainer::TDocumentContainer(QWidget *parent) : QWidget(parent), view_(new QLabel(this))
{
    view_->setAlignment(Qt::AlignCenter);
    view_->setWordWrap(true);
    view_->setTextFormat(Qt::RichText);
    view_->setMinimumSize(1, 1);
    // Ignored lets the container shrink below the pixmap's size; without it, a shown picture would
    // hold the container at least at its own size.
    view_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

TDocumentContainer::~TDocumentContainer() = default;

void TDocumentContainer::CreateObjectFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("Impossible de lire le fichier %1 : %2").arg(path, file.errorString()));
    LoadBytes(file.readAll(), QFileInfo(path).fileName());
}

void TDocumentContainer::LoadBytes(const QByteArray &bytes, const QString &fileName)
{
    DestroyObject();
    bytes_ = bytes;
    fileName_ = fileName;
    // Bytes that are not a readable image leave picture_ null, which selects the file card.
    picture_ = QImage::fromData(bytes_);
    showContent();
}

void TDocumentContainer::DestroyObject()
{
    bytes_.clear();
    fileName_.clear();
    picture_ = QImage();
    openFolder_.reset(); // the copy given to the registered application goes with the document
    openedCopy_.clear();
    view_->clear();
}

void TDocumentContainer::DoVerbPrimary()
{
    if (isEmpty())
        throw platform::Error(QStringLiteral("Aucun document chargé"));
    if (!openFolder_) {
        // The folder is created once per loaded document; later calls overwrite the same copy
        // inside it.
        openFolder_ = std::make_unique<QTemporaryDir>();
        if (!openFolder_->isValid())
            throw platform::Error(QStringLiteral("Impossible de créer un dossier temporaire"));
    }
    const QString path = openFolder_->filePath(fileName_);
    SaveToFile(path);
    // The path is recorded before the desktop call, so it is set even when no application opens
    // the file.
    openedCopy_ = path;
    if (!platform::openWithDesktop(path))
        throw platform::Error(QStringLiteral("Aucune application n'ouvre le fichier %1").arg(fileName_));
}

void TDocumentContainer::SaveToFile(const QString &path) const
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit. A short write or a failed commit throws and
    // leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes_) != bytes_.size() || !file.commit())
        throw platform::Error(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(path, file.errorString()));
}

void TDocumentContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!picture_.isNull())
        showPicture();
}

void TDocumentContainer::showContent()
{
    if (isEmpty())
        return;
    picture_.isNull() ? showFileCard() : showPicture();
}

void TDocumentContainer::showPicture()
{
    // Bounding by the picture's own size means it is never enlarged. Example: in a 200x300 label,
    // a 400x300 picture gets room 200x300 and scales to 200x150, keeping its ratio.
    const QSize room = view_->size().boundedTo(picture_.size());
    view_->setPixmap(QPixmap::fromImage(picture_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TDocumentContainer::showFileCard()
{
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(fileName_, bytes_);
    const QString kind = type.comment().isEmpty() ? type.name() : type.comment();
    view_->setText(QStringLiteral("<p style='font-size:14pt'><b>%1</b></p><p>%2<br>%3</p>"
                                  "<p><i>« Ouvrir » l'affiche dans son application.</i></p>")
                       .arg(fileName_.toHtmlEscaped(), kind.toHtmlEscaped(), sizeText(bytes_.size())));
}
