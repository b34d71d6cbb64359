/*
 * Provides a floating window with two date pickers, both starting on today, and a row of buttons
 * that its owner fills through addButton(). debut() and fin() return the pickers' dates as they
 * stand and do not compare them.
 */
#include "operations/ui/InvoicePeriodWindow.h"

#include "platform/dataware/DateEdit.h"
#include "platform/dataware/WindowParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QDateEdit *datePicker(const char *name)
{
    auto *edit = platform::named(new platform::DateEdit(QDate::currentDate()), name);
    edit->setCalendarPopup(true);
    // Dates show as day/month/year, matching the other dates of the invoice window.
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return edit;
}

} // namespace

InvoicePeriodWindow::InvoicePeriodWindow(QWidget *parent, const char *name, const QString &title, const char *fromName,
                                         const char *toName)
    : TFloatingWindow(parent), buttons_(new QHBoxLayout), from_(datePicker(fromName)), to_(datePicker(toName))
{
    setObjectName(QString::fromLatin1(name));
    setCaption(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    auto *dates = new QHBoxLayout;
    dates->addWidget(platform::caption(QStringLiteral("Entre")));
    dates->addWidget(from_);
    dates->addWidget(platform::caption(QStringLiteral("et")));
    dates->addWidget(to_);
    dates->addStretch();
    layout->addLayout(dates);
    // The stretch is added before any addButton() call, so the buttons line up at the right in the
    // order they are added.
    buttons_->addStretch();
    layout->addLayout(buttons_);
    hide();
}

QPushButton *InvoicePeriodWindow::addButton(const char *name, const QString &text)
{
    auto *button = platform::named(new QPushButton(text), name);
    buttons_->addWidget(button);
    return button;
}

void InvoicePeriodWindow::Ouvrir()
{
    // The dates are not reset here, so a reopened window keeps the last period chosen.
    Show();
    raise();
}

QDate InvoicePeriodWindow::debut() const
{
    return from_->date();
}

QDate InvoicePeriodWindow::fin() const
{
    return to_->date();
}
