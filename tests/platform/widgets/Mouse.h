/*
 * Builds QMouseEvent objects and delivers them at once with QApplication::sendEvent, so tests can
 * press, drag, hover and release at widget-local points while carrying keyboard modifiers. Press,
 * drag and release together make one left-button gesture.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse events sent straight to a widget, with the keyboard modifiers that QTest's mouseMove cannot carry.
namespace mouse
{

inline void send(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The global position is derived from the widget, so handlers that read global coordinates see
    // the same point.
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

inline void press(QWidget *w, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
}

inline void drag(QWidget *w, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A drag is a move where no button changes but the left button is held.
    send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
}

inline void hover(QWidget *w, QPoint to)
{
    send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton);
}

inline void release(QWidget *w, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // On release the left button is the one changing, and no button stays held.
    send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}

inline void click(QWidget *w, QPoint at)
{
    press(w, at);
    release(w, at);
}

} // namespace mouse
