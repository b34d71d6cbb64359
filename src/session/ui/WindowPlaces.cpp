#include "session/ui/WindowPlaces.h"

#include "platform/desktop/ui/ChildWindows.h"
#include "session/AppValues.h"

#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QSettings>
#include <QWidget>

namespace session
{

namespace
{

const QString PlacesFileName = QStringLiteral("Fenetres.ini");

// The group of the logged-in user; before the login, the windows of the start menu share one of their own.
QString userGroup(const AppValues &values)
{
    const QString login = values.aLogin.trimmed();
    return login.isEmpty() ? QStringLiteral("avant-connexion") : QStringLiteral("utilisateur-") + login;
}

QString key(const QString &group, const QString &id)
{
    return group + '/' + id;
}

void writePlace(const QString &userFolder, const QString &group, const QString &id, const QRect &place)
{
    // never a folder of its own: a user data folder that is gone (a test's) takes nothing
    if (userFolder.isEmpty() || !QDir(userFolder).exists())
        return;
    QSettings places(userFolder + PlacesFileName, QSettings::IniFormat);
    places.setValue(key(group, id), place);
}

// Follows a window's frame and writes its last place when the window closes or the frame goes.
class PlaceKeeper : public QObject
{
public:
    PlaceKeeper(QWidget *window, QWidget *frame, const QString &id, const AppValues &values)
        : QObject(frame), window_(window), frame_(frame), id_(id), place_(frame->geometry()),
          userFolder_(values.adUserPath), group_(userGroup(values))
    {
        frame->installEventFilter(this);
        if (window != frame)
            window->installEventFilter(this);
    }
    ~PlaceKeeper() override { write(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == frame_ && frame_ && frame_->isVisible() && !frame_->isMinimized() && !frame_->isMaximized())
                place_ = frame_->geometry();
            break;
        case QEvent::Close:
            write();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void write()
    {
        if (place_ != written_ && place_.isValid()) {
            writePlace(userFolder_, group_, id_, place_);
            written_ = place_;
        }
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> frame_;
    QString id_;
    QRect place_;
    QRect written_;
    QString userFolder_;
    QString group_; // the user who opened the window, even if another logs in meanwhile
};

} // namespace

QString windowPlacesFile(const AppValues &values)
{
    return values.adUserPath + PlacesFileName;
}

std::optional<QRect> savedPlace(const AppValues &values, const QString &id)
{
    if (values.adUserPath.isEmpty())
        return std::nullopt;
    const QSettings places(windowPlacesFile(values), QSettings::IniFormat);
    const QRect place = places.value(key(userGroup(values), id)).toRect();
    if (!place.isValid())
        return std::nullopt;
    return place;
}

void savePlace(const AppValues &values, const QString &id, const QRect &place)
{
    writePlace(values.adUserPath, userGroup(values), id, place);
}

void keepPlace(QWidget *window, const QString &id, const AppValues &values)
{
    QWidget *frame = platform::childFrame(window);
    if (!frame)
        return;
    if (const std::optional<QRect> place = savedPlace(values, id))
        platform::placeChild(window, *place);
    new PlaceKeeper(window, frame, id, values);
}

} // namespace session
