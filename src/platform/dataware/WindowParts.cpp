/*
 * Small widget factories for forms: named buttons that never act as a dialog default, and captions
 * with a chosen alignment.
 */
#include "platform/dataware/WindowParts.h"

#include <QLabel>
#include <QPushButton>

namespace platform {

QPushButton *button(const char *name, const QString &text, const QString &hint)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    // An empty hint leaves the button without any tooltip.
    if (!hint.isEmpty())
        b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

QLabel *caption(const QString &text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text);
    label->setAlignment(alignment);
    return label;
}

QLabel *fieldCaption(const QString &text) { return caption(text, Qt::AlignRight | Qt::AlignVCenter); }

} // namespace platform
