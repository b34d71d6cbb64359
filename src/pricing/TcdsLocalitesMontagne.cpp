/*
 * A list of one carrier's mountain localities, kept in one of two tables that the zone given at
 * construction selects. Until SelectByTransporteur runs, the store's select returns no row.
 * SelectByTransporteur stores the trimmed carrier code. That code then filters every later load,
 * through bindSelectParams, and AjouterLocalite writes new rows under it. AjouterLocalite checks
 * for an identical row, inserts only when there is none, commits, and then reloads the store so
 * the list shows the result.
 */
#include "pricing/TcdsLocalitesMontagne.h"

#include "db/DbOperation.h"
#include "platform/Error.h"
#include "platform/fb/Statement.h"
#include "pricing/StoreReload.h"

using platform::FieldType;

TcdsLocalitesMontagne::TcdsLocalitesMontagne(Zone zone, QObject *owner) : TStore(owner), zone_(zone)
{
    setObjectName(zone == Montagne ? QStringLiteral("cdsMontagne") : QStringLiteral("cdsHauteMontagne"));
    defineColumns({tableOf(zone),
                   "ID",
                   {
                       {"ID", FieldType::Integer},
                       {"CODE_POSTAL", FieldType::String, 10},
                       {"VILLE", FieldType::String, 60},
                       {"PAYS", FieldType::String, 30},
                       {"ID_TRANSPORTEUR", FieldType::String, 15},
                   }});
    // Rows added by AjouterLocalite get IDs from 1 upward, so this select shows none of them. The
    // list stays empty until SelectByTransporteur replaces the select.
    SetsqlSelect(QStringLiteral("select * from %1 where ID < 0").arg(tableOf(zone)));
}

QString TcdsLocalitesMontagne::tableOf(Zone zone)
{
    return zone == Montagne ? QStringLiteral("TRANSPORTEUR_MONTAGNE") : QStringLiteral("TRANSPORTEUR_HAUTE_MONTAGNE");
}

void TcdsLocalitesMontagne::SelectByTransporteur(const QString &idTransporteur)
{
    // Trimming makes " T12 " and "T12" the same carrier. A code that is blank after trimming makes
    // AjouterLocalite refuse to write.
    idTransporteur_ = idTransporteur.trimmed();
    SetsqlSelect(
        QStringLiteral("select * from %1 where ID_TRANSPORTEUR = :sID_TRANSPORTEUR order by CODE_POSTAL, VILLE")
            .arg(tableOf(zone_)));
    // The reload runs with the new select, and bindSelectParams supplies the stored code.
    pricing::ReloadStore(*this);
}

void TcdsLocalitesMontagne::bindSelectParams(fb::Statement &statement) const
{
    // The placeholder select from the constructor has no parameter, so the code is bound only when
    // the statement asks for it.
    if (statement.hasParam(QStringLiteral("sID_TRANSPORTEUR")))
        statement.setString(QStringLiteral("sID_TRANSPORTEUR"), idTransporteur_);
}

bool TcdsLocalitesMontagne::AjouterLocalite(const QString &codePostal, const QString &ville, const QString &pays)
{
    if (idTransporteur_.isEmpty())
        throw platform::Error(QStringLiteral("le transporteur n'a pas de code : ses localités ne peuvent pas être "
                                             "enregistrées"));
    const QString cp = codePostal.trimmed();
    const QString nom = ville.trimmed();
    const QString p = pays.trimmed();
    // Each value is trimmed first, so a value made only of spaces counts as missing.
    if (cp.isEmpty() || nom.isEmpty() || p.isEmpty())
        throw platform::Error(QStringLiteral("indiquez le code postal, le pays et la ville de la localité"));
    if (!UIBDatabase())
        throw platform::Error(QStringLiteral("Aucune base de données n'est ouverte"));
    const QString table = tableOf(zone_);
    bool ajoutee = false;
    {
        // The duplicate check and the insert share one operation, committed at the end of the
        // block. The block closes before the reload.
        DbOperation op(*UIBDatabase(), UIBdbConnected());
        auto present =
            op.prepare(QStringLiteral("select first 1 ID from %1 where ID_TRANSPORTEUR = :sID_TRANSPORTEUR "
                                      "and CODE_POSTAL = :sCODE_POSTAL and VILLE = :sVILLE and PAYS = :sPAYS")
                           .arg(table));
        present->setString(QStringLiteral("sID_TRANSPORTEUR"), idTransporteur_);
        present->setString(QStringLiteral("sCODE_POSTAL"), cp);
        present->setString(QStringLiteral("sVILLE"), nom);
        present->setString(QStringLiteral("sPAYS"), p);
        present->execute();
        // A duplicate needs all four values to match exactly. When one is found, nothing is
        // inserted and false is returned, but the operation is still committed and the store
        // reloaded.
        if (!present->fetch()) {
            // the table has no generator of its own: the next number after the highest one
            auto ajout = op.prepare(QStringLiteral("insert into %1 (ID, CODE_POSTAL, VILLE, PAYS, ID_TRANSPORTEUR) "
                                                   "select coalesce(max(ID), 0) + 1, :sCODE_POSTAL, :sVILLE, :sPAYS, "
                                                   ":sID_TRANSPORTEUR from %1")
                                        .arg(table));
            ajout->setString(QStringLiteral("sCODE_POSTAL"), cp);
            ajout->setString(QStringLiteral("sVILLE"), nom);
            ajout->setString(QStringLiteral("sPAYS"), p);
            ajout->setString(QStringLiteral("sID_TRANSPORTEUR"), idTransporteur_);
            // If the highest ID is 41, the new row gets 42. On an empty table coalesce gives 0, so
            // the new row gets 1.
            ajout->execute();
            ajoutee = true;
        }
        op.commit();
    }
    pricing::ReloadStore(*this);
    return ajoutee;
}
