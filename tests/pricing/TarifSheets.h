#pragma once

#include "PricingFixture.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/office/SpreadsheetWriter.h"
#include "pricing/ColonnesTarifs.h"
#include "pricing/TCalculState.h"

#include <QDebug>
#include <QStringList>

// Tariff sheets written by the project's own writer: its header row is sheet row 1, so `rows` start at row 2.
// Each column is either text (T) or numbers (N).
inline void writeTarifSheet(const QString &path, const QString &name, const QString &kinds,
                            const QList<QVariantList> &rows)
{
    platform::Sheet sheet;
    sheet.name = name;
    for (int c = 0; c < kinds.size(); ++c)
        sheet.columns << platform::SheetColumn{QStringLiteral("C%1").arg(c + 1), kinds.at(c) == 'N'
                                                                                     ? platform::SheetCellKind::Number
                                                                                     : platform::SheetCellKind::Text};
    sheet.rows = rows;
    platform::WriteWorkbook(path, {sheet});
}

// One grid row as the database holds it: the key, the destination and the prices of the model's columns.
struct StoredTarif {
    QString key; // ID_TRANSPORTEUR / R_CODE_POSTAL / R_PAYS
    QString departement;
    QString ville;
    QString pays;
    QDate date;
    QStringList prix; // four decimals, "" for NULL
    bool operator==(const StoredTarif &) const = default;
};

inline QDebug operator<<(QDebug debug, const StoredTarif &t)
{
    return debug << t.key << t.departement << t.ville << t.pays << t.date << t.prix;
}

// The grid rows of a carrier, in the order they were written, with the price columns of its model.
inline QList<StoredTarif> storedTarifs(TestDatabase &base, const QString &carrier, const QString &modele)
{
    const QList<pricing::ColonneTarif> colonnes = pricing::ColonnesPrix(modele);
    QStringList champs;
    for (const auto &c : colonnes)
        champs << c.champ;
    fb::Transaction tr(base.db(), fb::ReadCommittedRead);
    fb::Statement st(tr, "select ID_TRANSPORTEUR || '/' || R_CODE_POSTAL || '/' || R_PAYS as CLE, L_DEPARTEMENT, "
                         "L_VILLE, L_PAYS, E_DATE" +
                             (champs.isEmpty() ? QString() : ", " + champs.join(", ")) +
                             " from TRANSPORT_TARIFS where ID_TRANSPORTEUR = :c order by ID");
    st.setString("c", carrier);
    st.execute();
    QList<StoredTarif> rows;
    while (st.fetch()) {
        StoredTarif t{st.asString("CLE"),
                      st.asString("L_DEPARTEMENT"),
                      st.asString("L_VILLE"),
                      st.asString("L_PAYS"),
                      st.isNull("E_DATE") ? QDate() : st.asDate("E_DATE"),
                      {}};
        for (const QString &champ : champs)
            t.prix << (st.isNull(champ) ? QString() : platform::Currency::fromDouble(st.asDouble(champ)).toString(4));
        rows << t;
    }
    tr.commit();
    base.db().disconnect();
    return rows;
}
