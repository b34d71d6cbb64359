#pragma once

#include "platform/dataware/FieldDataLink.h"

#include <QFrame>
#include <QImage>

class QAction;

namespace platform
{

// A picture bound to a graphic field of the current record, drawn to fit the control. Its context menu loads
// a picture file into the field, pastes one from the clipboard or clears it.
class DBImage : public QFrame
{
    Q_OBJECT
public:
    explicit DBImage(QWidget *parent = nullptr);

    void setDataSource(RecordSet *set) { link_.setDataSource(set); }
    void setDataField(const QString &name) { link_.setDataField(name); }
    void setReadOnly(bool readOnly);
    void setStretch(bool stretch); // fill the control; otherwise keep the proportions
    FieldDataLink &dataLink() { return link_; }
    const QImage &image() const { return image_; }

    // Stores the file's bytes in the field; false (and a message) when the file is not a readable picture.
    bool loadFromFile(const QString &path);
    bool storeImage(const QImage &image); // as PNG
    void clearImage();

    // The picture of a stored value: PNG, JPEG, BMP..., also behind a leading class name ("TJPEGImage").
    static QImage decode(const QByteArray &bytes);

    QAction *aLoad;
    QAction *aPaste;
    QAction *aClear;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void load();
    bool storeBytes(const QByteArray &bytes);
    void chooseFile();

    FieldDataLink link_;
    QImage image_;
    bool stretch_ = false;
};

} // namespace platform
