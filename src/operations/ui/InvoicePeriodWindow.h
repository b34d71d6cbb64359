#pragma once

#include "platform/widgets/TFloatingWindow.h"

#include <QDate>

class QDateEdit;
class QHBoxLayout;
class QPushButton;

// A tool window of the invoice window that imports a period's transports: "Entre" a first day "et" a last day,
// and the buttons that start the import.
class InvoicePeriodWindow : public TFloatingWindow
{
    Q_OBJECT
public:
    // The window `name` titled `title`, its pickers named `fromName` and `toName`, both on today.
    InvoicePeriodWindow(QWidget *parent, const char *name, const QString &title, const char *fromName,
                        const char *toName);

    // A button of the window, after the ones before it on the right.
    QPushButton *addButton(const char *name, const QString &text);
    // Shows the window above the others.
    void Ouvrir();

    QDate debut() const;
    QDate fin() const;

private:
    QHBoxLayout *buttons_;

    // Controls: private; tests and other code find them by object name
    QDateEdit *from_;
    QDateEdit *to_;
};
