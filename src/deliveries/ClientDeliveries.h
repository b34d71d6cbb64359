#pragma once

#include <QDate>
#include <QString>

class TcdsLivraisons2013;

// Loads into the editing store the transport orders delivered to the company of code `code` (their delivery
// party) and created in the period, whole days from the start of `debut` to the end of `fin`, in the order the
// database returns them. Write-back is off while the store fills and on again afterwards.
void LoadClientDeliveries(TcdsLivraisons2013 &store, const QString &code, const QDate &debut, const QDate &fin);
