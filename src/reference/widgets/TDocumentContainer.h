#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QTemporaryDir;

// Holds one attached file whole and shows it: a picture inside the container, scaled to fit; any other file as
// its icon, name and type. The primary verb opens the file in the application the desktop registers for its
// type, from a copy in a private temporary folder that lives as long as the document stays loaded. The bytes
// are never changed: saving writes them back exactly as they were loaded.
class TDocumentContainer : public QWidget
{
    Q_OBJECT
public:
    explicit TDocumentContainer(QWidget *parent = nullptr);
    ~TDocumentContainer() override;

    // Loads the file's bytes (the name shown and used again is the file's own); raises platform::Error.
    void CreateObjectFromFile(const QString &path);
    void LoadBytes(const QByteArray &bytes, const QString &fileName);
    void DestroyObject();
    // Runs the primary verb: opens the document in its registered application; raises platform::Error.
    void DoVerbPrimary();
    // Writes the document's bytes to a file; raises platform::Error.
    void SaveToFile(const QString &path) const;

    bool isEmpty() const { return fileName_.isEmpty(); }
    const QByteArray &bytes() const { return bytes_; }
    const QString &fileName() const { return fileName_; }
    bool showsPicture() const { return !picture_.isNull(); }
    // The path of the copy handed to the registered application (empty until the verb ran).
    const QString &openedCopy() const { return openedCopy_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showContent();
    void showPicture();
    void showFileCard();

    QByteArray bytes_;
    QString fileName_;
    QImage picture_;
    QLabel *view_;
    std::unique_ptr<QTemporaryDir> openFolder_;
    QString openedCopy_;
};
