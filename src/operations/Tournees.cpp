/*
 * Reads and changes the stops of LIVRAISONS_ETAPES for planning the drivers' rounds. It fills
 * in-memory record sets of drivers and of pending stops. It also reads a driver's stops for one
 * day into EtapeTournee values, groups them into time blocks, moves stops to a new time, and
 * builds the lines of a driver's round sheet, one per time. Each database call opens and commits
 * its own DbOperation. Block entries carry "id,ramasse" or "id,livraison" strings, which
 * DeplacerBloc parses back. A record set must be defined by DefinirVueChauffeur or
 * DefinirVueTournee before the matching loader fills it.
 */
#include "operations/Tournees.h"

#include "db/DbOperation.h"
#include "platform/fb/Statement.h"
#include "platform/recordset/RecordSet.h"

#include <map>

namespace operations
{

namespace
{

// Dash rules: 20 dashes close each stop's entry in a block, and 25 dashes separate the place from
// the stop list on a sheet.
const QString kTirets20 = QString(20, QLatin1Char('-'));
const QString kTirets25 = QString(25, QLatin1Char('-'));

// The stage's columns and the name of the company of its client code.
const QString kEtapeAvecClient =
    QStringLiteral("select E.*, (select max(N.NOM) from ENTREPRISES_CATEGORIES K join ENTREPRISES N on "
                   "N.ID = K.ID_ENTREPRISES where K.ID_COURANT = E.P_ID_COURANT) as CLIENT_NOM "
                   "from LIVRAISONS_ETAPES E ");

// Returns an empty text when the column is missing from the statement or null, so callers can read
// columns that are not always selected without checking.
QString texte(const fb::Statement &st, const QString &colonne)
{
    const int index = st.columnIndex(colonne);
    if (index < 0 || st.isNull(index))
        return {};
    return st.value(index).toString();
}

// Same rule as texte for date-times: a missing or null column gives an invalid QDateTime.
QDateTime heure(const fb::Statement &st, const QString &colonne)
{
    const int index = st.columnIndex(colonne);
    if (index < 0 || st.isNull(index))
        return {};
    return st.asDateTime(index);
}

EtapeTournee lireEtape(const fb::Statement &st)
{
    EtapeTournee e;
    // ID, S_ID_LIVRAISONS and D_ID are read directly, without the missing-or-null check the text
    // columns get.
    e.id = st.asInt64(QStringLiteral("ID"));
    e.sIdLivraisons = st.asInt64(QStringLiteral("S_ID_LIVRAISONS"));
    e.enlevement = heure(st, QStringLiteral("S_DATE_ENLEVEMENT"));
    e.livraison = heure(st, QStringLiteral("S_DATE_LIVRAISON"));
    e.dId = st.asInteger(QStringLiteral("D_ID"));
    e.dSurnom = texte(st, QStringLiteral("D_SURNOM"));
    e.pIdCourant = texte(st, QStringLiteral("P_ID_COURANT"));
    e.clientNom = texte(st, QStringLiteral("CLIENT_NOM"));
    e.rNom = texte(st, QStringLiteral("R_NOM"));
    e.rRue1 = texte(st, QStringLiteral("R_RUE_1"));
    e.rRue2 = texte(st, QStringLiteral("R_RUE_2"));
    e.rCodePostal = texte(st, QStringLiteral("R_CODE_POSTAL"));
    e.rVille = texte(st, QStringLiteral("R_VILLE"));
    e.rPays = texte(st, QStringLiteral("R_PAYS"));
    e.rHoraires = texte(st, QStringLiteral("R_HORAIRES"));
    e.rInfos1 = texte(st, QStringLiteral("R_INFOS_1"));
    e.rInfos2 = texte(st, QStringLiteral("R_INFOS_2"));
    e.lNom = texte(st, QStringLiteral("L_NOM"));
    e.lRue1 = texte(st, QStringLiteral("L_RUE_1"));
    e.lRue2 = texte(st, QStringLiteral("L_RUE_2"));
    e.lCodePostal = texte(st, QStringLiteral("L_CODE_POSTAL"));
    e.lVille = texte(st, QStringLiteral("L_VILLE"));
    e.lPays = texte(st, QStringLiteral("L_PAYS"));
    e.lHoraires = texte(st, QStringLiteral("L_HORAIRES"));
    e.lInfos1 = texte(st, QStringLiteral("L_INFOS_1"));
    e.lInfos2 = texte(st, QStringLiteral("L_INFOS_2"));
    // The goods figures are kept as the text the column holds, not as numbers.
    e.nombreColis = texte(st, QStringLiteral("C_NOMBRE_COLIS"));
    e.colisPal = texte(st, QStringLiteral("C_COLIS_PAL"));
    e.poids = texte(st, QStringLiteral("C_POIDS"));
    e.nature = texte(st, QStringLiteral("C_NATURE"));
    return e;
}

QList<EtapeTournee> lireEtapes(fb::Database &db, const QString &sql, const QVariantMap &params)
{
    // Opens and commits its own read operation on each call.
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        query->setParam(it.key(), it.value());
    query->execute();
    QList<EtapeTournee> etapes;
    while (query->fetch())
        etapes << lireEtape(*query);
    op.commit();
    return etapes;
}

QString dateHeure(const QDateTime &t)
{
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString lieu(const QString &nom, const QString &ville, const QString &pays)
{
    // Joins with dashes even when parts are empty: "Depot", "" and "FR" give "Depot--FR".
    return nom + QLatin1Char('-') + ville + QLatin1Char('-') + pays;
}

QString client(const EtapeTournee &e)
{
    // Client code and company name separated by a space. When both are empty the result is a
    // single space, which texteFeuille drops by trimming.
    return e.pIdCourant + QLatin1Char(' ') + e.clientNom;
}

QString suffixe(Passage passage)
{
    // These two words are the only ones DeplacerBloc accepts after the comma.
    return passage == Passage::Ramasse ? QStringLiteral("ramasse") : QStringLiteral("livraison");
}

QString colonneHeure(Passage passage)
{
    return passage == Passage::Ramasse ? QStringLiteral("S_DATE_ENLEVEMENT") : QStringLiteral("S_DATE_LIVRAISON");
}

QDateTime debutDuJour(const QDate &jour)
{
    return QDateTime(jour, QTime(0, 0));
}

QDateTime finDuJour(const QDate &jour)
{
    // The next midnight, used as the exclusive upper bound of the day.
    return QDateTime(jour.addDays(1), QTime(0, 0));
}

void ajouterSiRempli(QStringList &lignes, const QString &texte)
{
    if (!texte.isEmpty())
        lignes << texte;
}

// What the sheet shows at one time: the place of the first stop, then every stop there with the other end of its
// journey and its goods.
QString texteFeuille(const QList<EtapeTournee> &etapes, Passage passage)
{
    // Needs a non-empty list; LignesFeuilleTournee only passes runs of at least one stop.
    const EtapeTournee &premiere = etapes.first();
    const bool ramasse = passage == Passage::Ramasse;
    QStringList lignes;
    const QString societe = client(premiere);
    if (!societe.trimmed().isEmpty())
        lignes << societe;
    if (ramasse) {
        // Only the first stop's address is printed in full. The other stops at the same time are
        // listed below by their other end.
        lignes << QStringLiteral("Ramasse :") + premiere.rNom;
        ajouterSiRempli(lignes, premiere.rRue1);
        ajouterSiRempli(lignes, premiere.rRue2);
        lignes << premiere.rCodePostal + QLatin1Char(' ') + premiere.rVille + QLatin1Char(' ') + premiere.rPays;
        ajouterSiRempli(lignes, premiere.rHoraires);
        ajouterSiRempli(lignes, premiere.rInfos1);
        ajouterSiRempli(lignes, premiere.rInfos2);
    } else {
        lignes << QStringLiteral("Livraison :") + premiere.lNom;
        ajouterSiRempli(lignes, premiere.lRue1);
        ajouterSiRempli(lignes, premiere.lRue2);
        lignes << premiere.lCodePostal + QLatin1Char(' ') + premiere.lVille + QLatin1Char(' ') + premiere.lPays;
        ajouterSiRempli(lignes, premiere.lHoraires);
        ajouterSiRempli(lignes, premiere.lInfos1);
        ajouterSiRempli(lignes, premiere.lInfos2);
    }
    lignes << kTirets25;
    // Under a pickup the listed other ends are deliveries, and the reverse for a delivery.
    lignes << (ramasse ? QStringLiteral("          Livraisons :") : QStringLiteral("          Ramasse :"));
    for (const EtapeTournee &e : etapes) {
        const QString autreBout = ramasse ? lieu(e.lNom, e.lVille, e.lPays) : lieu(e.rNom, e.rVille, e.rPays);
        // Each stop takes two lines: its id and other end indented by 10 spaces, then its goods
        // summary indented by 13.
        lignes << QString(10, QLatin1Char(' ')) + QString::number(e.id) + QLatin1Char(' ') + autreBout;
        lignes << QString(13, QLatin1Char(' ')) + ResumeLogistique(e);
    }
    return lignes.join(QLatin1Char('\n'));
}

} // namespace

QString TransporteurPrincipal(fb::Database &db)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral(
        "select E.NOM from ENTREPRISES E join entreprises_categories C on  E.id = c.ID_ENTREPRISES Where "
        "C.CATEGORIES = 'Transporteurs' and   E.FAVORI = 'Principal'"));
    query->execute();
    QString nom;
    // Only the first matching company is taken. With none, the name is empty, and
    // ChargerEtapesEnCours then filters on an empty carrier name.
    if (query->fetch())
        nom = query->asString(0);
    op.commit();
    return nom;
}

void DefinirVueChauffeur(platform::RecordSet &vue)
{
    using platform::FieldType;
    vue.addField(QStringLiteral("ID"), FieldType::Integer);
    vue.addField(QStringLiteral("SURNOM"), FieldType::String, 20);
    vue.addField(QStringLiteral("NOM"), FieldType::String, 30);
    vue.addField(QStringLiteral("PRENOM"), FieldType::String, 30);
    vue.addField(QStringLiteral("dispo"), FieldType::Boolean);
    vue.addField(QStringLiteral("PHOTO"), FieldType::Graphic);
    // The set is opened empty once its fields are defined; the loader only empties and refills it.
    vue.open();
}

void ChargerChauffeurs(fb::Database &db, platform::RecordSet &vue)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral("select * from chauffeurs"));
    query->execute();
    // Emptied before loading, so a reload replaces the rows instead of appending to them.
    vue.emptyDataSet();
    platform::RecordSet::BulkLoad load(vue);
    int lus = 0;
    while (query->fetch()) {
        load.beginRow();
        vue.field(QStringLiteral("ID")).setAsInteger(query->asInteger(QStringLiteral("ID")));
        vue.field(QStringLiteral("SURNOM")).setAsString(query->asString(QStringLiteral("SURNOM")));
        vue.field(QStringLiteral("NOM")).setAsString(query->asString(QStringLiteral("NOM")));
        vue.field(QStringLiteral("PRENOM")).setAsString(query->asString(QStringLiteral("PRENOM")));
        // dispo is true only for the first three drivers, in the order the statement returns them;
        // the select has no ORDER BY.
        vue.field(QStringLiteral("dispo")).setAsBoolean(lus < 3);
        // A null photo leaves the field unset.
        if (!query->isNull(QStringLiteral("PHOTO")))
            vue.field(QStringLiteral("PHOTO")).setAsBytes(query->asBytes(QStringLiteral("PHOTO")));
        load.endRow();
        ++lus;
    }
    // The load is finished before the commit and before the cursor moves to the first row.
    load.finish();
    op.commit();
    vue.first();
}

void DefinirVueTournee(platform::RecordSet &vue)
{
    using platform::FieldType;
    struct Texte {
        const char *nom;
        int taille;
    };
    // The combined fields ramasse, livraison and logistique are wider than their parts, since they
    // hold several columns joined together.
    static const Texte textes[] = {
        {"R_NOM", 30},       {"R_RUE_1", 40},    {"R_RUE_2", 40},    {"R_CODE_POSTAL", 10}, {"R_VILLE", 60},
        {"R_PAYS", 30},      {"ramasse", 210},   {"R_HORAIRES", 80}, {"R_INFOS_1", 80},     {"R_INFOS_2", 80},
        {"L_NOM", 30},       {"L_RUE_1", 40},    {"L_RUE_2", 40},    {"L_CODE_POSTAL", 10}, {"L_VILLE", 60},
        {"L_PAYS", 30},      {"livraison", 210}, {"L_HORAIRES", 80}, {"L_INFOS_1", 80},     {"L_INFOS_2", 80},
        {"logistique", 290},
    };
    for (const Texte &t : textes)
        vue.addField(QString::fromLatin1(t.nom), FieldType::String, t.taille);
    vue.addField(QStringLiteral("S_ID"), FieldType::Integer);
    vue.addField(QStringLiteral("S_ID_LIVRAISONS"), FieldType::Integer);
    vue.addField(QStringLiteral("S_DATE_ENLEVEMENT"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
    vue.addField(QStringLiteral("S_DATE_LIVRAISON"), FieldType::DateTime)
        .setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
    vue.addField(QStringLiteral("S_SUIVI"), FieldType::String, 10);
    vue.addField(QStringLiteral("Clients"), FieldType::String, 120);
    vue.addField(QStringLiteral("D_SURNOM"), FieldType::String, 20);
    vue.addField(QStringLiteral("To_ID"), FieldType::Integer);
    vue.addField(QStringLiteral("R_ID_TRI"), FieldType::Integer);
    vue.addField(QStringLiteral("L_ID_TRI"), FieldType::Integer);
    vue.open();
}

void ChargerEtapesEnCours(fb::Database &db, platform::RecordSet &vue, FiltreEtapes filtre)
{
    // Only stops of the main carrier are loaded; its name is read first, in a separate operation.
    const QString transporteur = TransporteurPrincipal(db);
    // Leaves out stops whose S_SUIVI contains "Livr" or "Ramass". The client comes from a left
    // join on P_ID, so a stop without a company still loads, with an empty client text.
    QString sql = QStringLiteral(
        "select E.*, C.NOM as CLIENT_NOM, C.VILLE as CLIENT_VILLE, C.PAYS as CLIENT_PAYS from LIVRAISONS_ETAPES E "
        "left join ENTREPRISES C on C.ID = E.P_ID where (E.T_NOM = :sT_NOM) and (E.S_SUIVI Not containing  'Livr') "
        "and ( E.S_SUIVI Not containing  'Ramass') ");
    // NonAffectee keeps stops whose driver surname is empty or null. Affectee keeps non-empty
    // surnames, and SQL leaves out the nulls there. Any other filter keeps every stop.
    if (filtre == FiltreEtapes::NonAffectee)
        sql += QStringLiteral("and (E.D_SURNOM ='' or E.D_SURNOM is null) ");
    else if (filtre == FiltreEtapes::Affectee)
        sql += QStringLiteral("and E.D_SURNOM <>'' ");
    // Ordered by pickup time, then by ID for stops at the same time.
    sql += QStringLiteral("order by E.S_DATE_ENLEVEMENT, E.ID");

    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(sql);
    query->setString(QStringLiteral("sT_NOM"), transporteur);
    query->execute();
    vue.emptyDataSet();
    platform::RecordSet::BulkLoad load(vue);
    // Columns copied as text under the same name; a missing or null column gives an empty string.
    static const char *const copiees[] = {
        "R_NOM",     "R_RUE_1",    "R_RUE_2",   "R_CODE_POSTAL", "R_VILLE", "R_PAYS",        "R_HORAIRES",
        "R_INFOS_1", "R_INFOS_2",  "L_NOM",     "L_RUE_1",       "L_RUE_2", "L_CODE_POSTAL", "L_VILLE",
        "L_PAYS",    "L_HORAIRES", "L_INFOS_1", "L_INFOS_2",     "S_SUIVI", "D_SURNOM",
    };
    while (query->fetch()) {
        load.beginRow();
        for (const char *nom : copiees) {
            const QString colonne = QString::fromLatin1(nom);
            vue.field(colonne).setAsString(texte(*query, colonne));
        }
        // Integer columns are copied only when not null, leaving the field empty otherwise. S_ID
        // takes the stop's ID column and To_ID takes TO_ID.
        auto entier = [&](const char *champ, const char *colonne) {
            const QString c = QString::fromLatin1(colonne);
            if (!query->isNull(c))
                vue.field(QString::fromLatin1(champ)).setAsInt64(query->asInt64(c));
        };
        entier("S_ID", "ID");
        entier("S_ID_LIVRAISONS", "S_ID_LIVRAISONS");
        entier("To_ID", "TO_ID");
        entier("R_ID_TRI", "R_ID_TRI");
        entier("L_ID_TRI", "L_ID_TRI");
        // Date-times are set only when valid, so a null time leaves the field empty.
        for (const QString &date : {QStringLiteral("S_DATE_ENLEVEMENT"), QStringLiteral("S_DATE_LIVRAISON")}) {
            const QDateTime t = heure(*query, date);
            if (t.isValid())
                vue.field(date).setAsDateTime(t);
        }
        const QString sp = QStringLiteral(" ");
        // Trimmed, so a stop with no client reads as empty rather than as two spaces.
        vue.field(QStringLiteral("Clients"))
            .setAsString((texte(*query, QStringLiteral("CLIENT_NOM")) + sp +
                          texte(*query, QStringLiteral("CLIENT_VILLE")) + sp +
                          texte(*query, QStringLiteral("CLIENT_PAYS")))
                             .trimmed());
        vue.field(QStringLiteral("ramasse"))
            .setAsString(texte(*query, QStringLiteral("R_NOM")) + sp + texte(*query, QStringLiteral("R_RUE_1")) + sp +
                         texte(*query, QStringLiteral("R_VILLE")));
        vue.field(QStringLiteral("livraison"))
            .setAsString(texte(*query, QStringLiteral("L_NOM")) + sp + texte(*query, QStringLiteral("L_RUE_1")) + sp +
                         texte(*query, QStringLiteral("L_VILLE")));
        // Always holds " kg " and ends with a space, even when every part is empty: 3, "Pal", 120,
        // "", "Vrac" gives "3 Pal 120 kg  Vrac ".
        vue.field(QStringLiteral("logistique"))
            .setAsString(texte(*query, QStringLiteral("C_NOMBRE_COLIS")) + sp +
                         texte(*query, QStringLiteral("C_COLIS_PAL")) + sp + texte(*query, QStringLiteral("C_POIDS")) +
                         QStringLiteral(" kg ") + texte(*query, QStringLiteral("C_DIMENSION")) + sp +
                         texte(*query, QStringLiteral("C_NATURE")) + sp);
        load.endRow();
    }
    load.finish();
    op.commit();
    vue.first();
}

QString ResumeLogistique(const EtapeTournee &e)
{
    // A missing packaging falls back to the literal "Colis/Pal": "3", "", "120", "Vrac" gives
    // "3-Colis/Pal-120 Kg-Vrac".
    const QString emballage = e.colisPal.isEmpty() ? QStringLiteral("Colis/Pal-") : e.colisPal + QLatin1Char('-');
    return e.nombreColis + QLatin1Char('-') + emballage + e.poids + QStringLiteral(" Kg-") + e.nature;
}

QList<EtapeTournee> EtapesDuJour(fb::Database &db, int idChauffeur, const QDate &jour, Passage passage)
{
    // Selects by driver id. The day bounds the pickup from below and the delivery from above, so a
    // stop is kept only if it is picked up from midnight on and delivered before the next
    // midnight. Stops are sorted by the passage's time, then by ID.
    const QString sql = kEtapeAvecClient +
                        QStringLiteral("where E.D_ID = :sID and (E.S_DATE_ENLEVEMENT >= :vDateDebut and "
                                       "E.S_DATE_LIVRAISON <:vDateFin) order by E.") +
                        colonneHeure(passage) + QStringLiteral(", E.ID");
    return lireEtapes(db, sql,
                      {{QStringLiteral("sID"), idChauffeur},
                       {QStringLiteral("vDateDebut"), debutDuJour(jour)},
                       {QStringLiteral("vDateFin"), finDuJour(jour)}});
}

QList<BlocTournee> GrouperEtapes(const QList<EtapeTournee> &etapes, const QDate &jour, Passage passage)
{
    QList<BlocTournee> blocs;
    // The first block starts at midnight of the day, so any stops within SecondesRegroupement of
    // midnight join it.
    BlocTournee courant{debutDuJour(jour), {}, {}};
    for (const EtapeTournee &e : etapes) {
        const QDateTime t = e.heure(passage);
        // A stop opens a new block when it falls more than SecondesRegroupement after the start of
        // the current block, not after the previous stop. With a one-hour limit, stops at 08:00,
        // 08:50 and 09:10 make two blocks, starting at 08:00 and 09:10.
        if (courant.debut.secsTo(t) > SecondesRegroupement) {
            // The block being closed can be empty only when it is the initial midnight block; an
            // empty block is dropped.
            if (!courant.ids.isEmpty())
                blocs << courant;
            courant = BlocTournee{t, {}, {}};
        }
        courant.infos << QStringLiteral("Date :") + dateHeure(t) << QStringLiteral("Client    : ") + client(e)
                      << QStringLiteral("Ramasse   : ") + lieu(e.rNom, e.rVille, e.rPays)
                      << QStringLiteral("Livraison : ") + lieu(e.lNom, e.lVille, e.lPays)
                      << QStringLiteral("Logist    : ") + ResumeLogistique(e) << kTirets20;
        // Each entry is "id,ramasse" or "id,livraison", the format DeplacerBloc reads back.
        courant.ids << QString::number(e.id) + QLatin1Char(',') + suffixe(passage);
    }
    if (!courant.ids.isEmpty())
        blocs << courant;
    return blocs;
}

void AffecterChauffeur(fb::Database &db, qint64 idEtape, int idChauffeur, const QString &surnom)
{
    DbOperation op(db, false);
    auto update =
        op.prepare(QStringLiteral("update LIVRAISONS_ETAPES set D_ID = :sD_ID, D_SURNOM = :sD_SURNOM where ID = :sID"));
    update->setInteger(QStringLiteral("sD_ID"), idChauffeur);
    update->setString(QStringLiteral("sD_SURNOM"), surnom);
    update->setInt64(QStringLiteral("sID"), idEtape);
    update->execute();
    op.commit();
}

void ChangerHeureEtape(fb::Database &db, qint64 idEtape, Passage passage, const QDateTime &heure)
{
    DbOperation op(db, false);
    // The column name is chosen by the passage, so it is written into the statement text rather
    // than bound as a parameter.
    auto update = op.prepare(QStringLiteral("update LIVRAISONS_ETAPES set ") + colonneHeure(passage) +
                             QStringLiteral(" = :vDate where ID =:sID "));
    update->setDateTime(QStringLiteral("vDate"), heure);
    update->setInt64(QStringLiteral("sID"), idEtape);
    update->execute();
    op.commit();
}

QStringList DeplacerBloc(fb::Database &db, const QStringList &ids, const QDateTime &heure)
{
    QStringList infos;
    for (const QString &entree : ids) {
        // "12, ramasse" gives id "12" and kind "ramasse"; section(1) keeps everything after the
        // first comma.
        const QString id = entree.section(QLatin1Char(','), 0, 0).trimmed();
        const QString genre = entree.section(QLatin1Char(','), 1).trimmed();
        bool ok = false;
        const qint64 idEtape = id.toLongLong(&ok);
        // An entry with a non-numeric id or an unknown kind is skipped without a message.
        if (!ok || (genre != QStringLiteral("ramasse") && genre != QStringLiteral("livraison")))
            continue;
        // Each stop is changed in its own operation, so a failure on one leaves the stops already
        // moved where they now are.
        try {
            ChangerHeureEtape(db, idEtape, genre == QStringLiteral("ramasse") ? Passage::Ramasse : Passage::Livraison,
                              heure);
            // The stop is read back after the change to build its text for the new time.
            const QList<EtapeTournee> lue = lireEtapes(db, kEtapeAvecClient + QStringLiteral("where E.ID = :sID"),
                                                       {{QStringLiteral("sID"), idEtape}});
            // A stop that no longer exists after the update adds no text.
            if (lue.isEmpty())
                continue;
            const EtapeTournee &e = lue.first();
            infos << QStringLiteral("Date :") + dateHeure(heure) << QStringLiteral("Client : ") + client(e)
                  << QStringLiteral("Ramasse : ") + lieu(e.rNom, e.rVille, e.rPays)
                  << QStringLiteral("Livraisons : ") + lieu(e.lNom, e.lVille, e.lPays)
                  << QStringLiteral("Logist    : ") + ResumeLogistique(e) << kTirets20;
        } catch (const std::exception &) {
            // a stop that cannot be moved keeps its time; the others move
        }
    }
    return infos;
}

QList<LigneFeuilleTournee> LignesFeuilleTournee(fb::Database &db, const QString &surnom, const QDate &jour)
{
    // Keyed by time, so a pickup and a delivery at the same instant share one line, and iterating
    // the map gives the lines in ascending time.
    std::map<QDateTime, LigneFeuilleTournee> lignes;
    for (Passage passage : {Passage::Ramasse, Passage::Livraison}) {
        const QString colonne = colonneHeure(passage);
        // The driver's stops, selected by surname, whose pickup time (first pass) or delivery time
        // (second pass) falls within the day, sorted by that time.
        const QList<EtapeTournee> etapes =
            lireEtapes(db,
                       kEtapeAvecClient + QStringLiteral("where E.D_SURNOM = :vSurnom and E.") + colonne +
                           QStringLiteral(" >= :sDate and E.") + colonne + QStringLiteral(" < :sDateFin order by E.") +
                           colonne + QStringLiteral(", E.ID"),
                       {{QStringLiteral("vSurnom"), surnom},
                        {QStringLiteral("sDate"), debutDuJour(jour)},
                        {QStringLiteral("sDateFin"), finDuJour(jour)}});
        // the stops at exactly the same time make one text
        for (qsizetype debut = 0; debut < etapes.size();) {
            const QDateTime t = etapes.at(debut).heure(passage);
            qsizetype fin = debut;
            // The stops are sorted by that time, so stops with an equal time are adjacent and form
            // one run.
            while (fin < etapes.size() && etapes.at(fin).heure(passage) == t)
                ++fin;
            // operator[] creates the line for a new time. The delivery pass can fill Livraisons on
            // a line the pickup pass already created.
            LigneFeuilleTournee &ligne = lignes[t];
            ligne.vDatetime = t;
            const QString texte = texteFeuille(etapes.mid(debut, fin - debut), passage);
            if (passage == Passage::Ramasse)
                ligne.Ramasses = texte;
            else
                ligne.Livraisons = texte;
            debut = fin;
        }
    }
    QList<LigneFeuilleTournee> rangees;
    for (const auto &[t, ligne] : lignes)
        rangees << ligne;
    return rangees;
}

} // namespace operations
