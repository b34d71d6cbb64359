#pragma once

#include <QString>
#include <Qt>

class QLabel;
class QPushButton;

namespace platform {

// Gives `object` its object name (by which tests find it) and returns it.
template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// A push button with its object name (by which tests find it), its text and an optional hint; it is never the
// default button of a dialog, so that Enter in a field does not press it.
QPushButton *button(const char *name, const QString &text, const QString &hint = {});

// The caption of a field.
QLabel *caption(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// The caption of a field in a form's column of captions, against its field.
QLabel *fieldCaption(const QString &text);

} // namespace platform
