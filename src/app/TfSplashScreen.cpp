/*
 * Draws the start-up picture in a frameless 644 by 236 window centred on the primary screen. The
 * constructor applies the style named by the configuration's theme, and paintEvent paints the
 * rest: a diagonal gradient, a translucent band and three lines of text.
 */
#include "app/TfSplashScreen.h"

#include "session/TConfig.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/desktop/ui/Styles.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TfSplashScreen::TfSplashScreen(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("fSplashScreen");
    setFixedSize(644, 236);
    // Without a primary screen the window keeps its default position.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // A failure while reading the configuration or applying its style is shown as an error instead
    // of leaving the constructor.
    try {
        platform::applyStyle(Config()->FThemeCadrelle);
    } catch (const std::exception &e) {
        platform::ShowError(platform::errorText(e));
    }
}

void TfSplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor("#163b4a"));
    g.setColorAt(1, QColor("#2e9a6e"));
    p.fillRect(rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawRect(QRect(0, 170, width(), 6)); // the road
    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(30);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(36, 50, width() - 72, 60), Qt::AlignLeft | Qt::AlignVCenter, "Cadrelle Transport");
    QFont sub = font();
    sub.setPointSize(12);
    p.setFont(sub);
    p.drawText(QRect(38, 110, width() - 72, 30), Qt::AlignLeft | Qt::AlignVCenter,
               "Organiser, chiffrer, documenter et suivre vos transports");
    p.drawText(QRect(38, 190, width() - 72, 30), Qt::AlignRight | Qt::AlignVCenter, "look, think, do.");
}
