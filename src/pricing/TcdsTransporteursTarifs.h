#pragma once

#include "db/TStore.h"

// The carriers' tariff grids: TRANSPORT_TARIFS rows with their 52 price columns PA … PAZ.
class TcdsTransporteursTarifs : public TStore
{
    Q_OBJECT
public:
    explicit TcdsTransporteursTarifs(QObject *owner = nullptr);

    // Loads the grid of one carrier (company code) for one departure postal code and country, by department.
    // A failure shows the error text and leaves the store closed and empty.
    void FiltreTarifsBy(const QString &idTransporteur, const QString &codePostal, const QString &pays);
    // Empties, closes and reopens the store with the current select.
    void RefreshEntreprisesDoc();

protected:
    QString deleteText() const override { return QStringLiteral("DELETE FROM TRANSPORT_TARIFS WHERE  ID = :sid"); }
    void bindSelectParams(fb::Statement &statement) const override;
    // A row without a delivery city applies to every city of its department.
    void checkBeforeWrite() override;

private:
    QString fFiltreTransporteur;
    QString fFiltreCodePostal;
    QString fFiltrePays;
};
