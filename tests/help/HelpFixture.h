#pragma once

#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "ShellFixture.h"

#include "app/ui/MenuLayout.h"
#include "deliveries/tcp/TdmTcpClient.h"
#include "platform/fb/Database.h"
#include "pricing/TdmCalculTrans.h"
#include "printing/TdmPrint.h"
#include "session/AppValues.h"
#include "session/ui/WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <memory>

// The guide as it is committed: data/help of the source tree.
inline QString guideFolder() { return QDir(QString::fromUtf8(CADRELLE_TEST_DATA_DIR)).filePath("help") + '/'; }

inline QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// One titled section of a page of the guide: <hN id="...">title</hN> up to the next heading of the same or a
// higher level. A part of the title in <small> stands for what the window's caption adds from its data ("Taxe
// transport de <small>(nom du transporteur)</small>"); `title` is the rest, `variable` says whether there was one.
struct GuideSection {
    QString page;
    QString id;
    QString title;
    bool variable = false;
    QString body;
};

inline QString plainText(QString html)
{
    html.remove(QRegularExpression("<[^>]*>"));
    html.replace("&amp;", "&").replace("&nbsp;", " ").replace("&lt;", "<").replace("&gt;", ">");
    html.replace("&#39;", "'").replace("&quot;", "\"");
    return html.simplified();
}

inline QList<GuideSection> guideSections(const QString &folder)
{
    QList<GuideSection> sections;
    static const QRegularExpression heading(R"re(<h([1-6])\s+[^>]*\bid="([^"]+)"[^>]*>(.*?)</h\1>)re",
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression small(R"re(<small>.*?</small>)re", QRegularExpression::DotMatchesEverythingOption);
    for (const QString &page : QDir(folder).entryList({"*.html"}, QDir::Files, QDir::Name)) {
        const QString html = readText(folder + page);
        QList<QRegularExpressionMatch> matches;
        for (auto it = heading.globalMatch(html); it.hasNext();)
            matches << it.next();
        for (qsizetype i = 0; i < matches.size(); ++i) {
            const auto &m = matches[i];
            const int level = m.captured(1).toInt();
            qsizetype end = html.size();
            for (qsizetype j = i + 1; j < matches.size(); ++j)
                if (matches[j].captured(1).toInt() <= level) {
                    end = matches[j].capturedStart();
                    break;
                }
            QString title = m.captured(3);
            const bool variable = title.contains(small);
            title.remove(small);
            sections << GuideSection{page, m.captured(2), plainText(title), variable,
                                     html.mid(m.capturedEnd(), end - m.capturedEnd())};
        }
    }
    return sections;
}

// The demonstration database with the modules the program gives every window, its help taken from the source
// tree, logged in as admin on the site Cadrelle Lyon.
struct DemoProgram {
    ShellFixture shell{TestDatabase::Demo};
    MessageRecorder messages;
    NavigationRecorder navigation;
    TdmPrint print{shell.module->UIBdbBrisane, nullptr};
    TdmTcpClient partner{shell.module->UIBdbBrisane, nullptr};
    TdmCalculTrans prices{shell.module->UIBdbBrisane, nullptr};
    WorkContext context;

    DemoProgram()
    {
        shell.values.adAppli = QString::fromUtf8(CADRELLE_TEST_DATA_DIR) + '/';
        shell.values.aID_Sites = 1;
        shell.values.aLogin = "admin";
        context = shell.context();
        context.print = &print;
        context.partner = &partner;
        partner.setValues(&shell.values);
        context.prices = &prices;
    }

    QVariant scalar(const QString &sql) { return shell.database.scalar(sql); }

    // What the program opens the window with: the arguments of its first menu place, or, for a window opened
    // from another one, demonstration records of the kind it shows.
    QVariantMap argumentsFor(const session::WindowEntry &entry)
    {
        const QString id = entry.id;
        if (id == "facture") // the demonstration's first invoice, with its lines
            return {{"ID", scalar("select first 1 ID from FACTURES order by ID")}};
        if (id == "livraison")
            return {{"S_ID", scalar("select first 1 S_ID from LIVRAISONS0 where S_SUIVI = 'Livrée' order by S_ID")}};
        if (id == "etape") {
            const QVariant stage = scalar("select first 1 ID from LIVRAISONS_ETAPES order by ID");
            return {{"S_ID", scalar("select S_ID_LIVRAISONS from LIVRAISONS_ETAPES where ID = " + stage.toString())},
                    {"ID", stage}};
        }
        if (id == "aide-decision-prix") {
            // the consignment of a delivered order, as the order window's "Aide prix client" passes it
            const QString order = "(select first 1 S_ID from LIVRAISONS0 where S_SUIVI = 'Livrée' and L_TYPE = 'CLIENTS' "
                                  "order by S_ID desc)";
            const auto of = [&](const char *column) {
                return scalar(QString("select %1 from LIVRAISONS0 where S_ID = %2").arg(column, order));
            };
            return {{"eNumClient", of("L_ID_COURANT")}, {"eVille", of("L_VILLE")},
                    {"eCode_Postal", of("L_CODE_POSTAL")}, {"ePoids", of("C_POIDS")}, {"eColis", of("C_NOMBRE_COLIS")}};
        }
        if (id == "taxe-transport")
            return {{"ID", scalar("select first 1 E.ID from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                                  "C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Transporteurs' and "
                                  "E.NOM <> 'Enlèvement' and exists (select 1 from TRANSPORTEURS0 T where T.ID_ENTREPRISES = E.ID) "
                                  "order by E.ID")}};
        if (id == "clients-exploitation")
            return {{"code", scalar("select first 1 C.ID_COURANT from ENTREPRISES_CATEGORIES C join LIVRAISONS0 L "
                                    "on L.P_ID_COURANT = C.ID_COURANT where C.CATEGORIES = 'Clients' "
                                    "order by C.ID_COURANT")}};
        const QList<MenuItemPlace> items = MenuItemsOpening(entry.id);
        for (const MenuItemPlace &item : items)
            if (item.bar == MenuBar::Administrator || items.size() == 1)
                return item.row.args;
        return items.isEmpty() ? QVariantMap() : items.first().row.args;
    }
};

// Every registered entry that makes a window.
inline QList<session::WindowEntry> registeredWindows()
{
    QList<session::WindowEntry> windows;
    for (const session::WindowEntry &entry : session::WindowRegistry::instance().entries())
        if (entry.create)
            windows << entry;
    return windows;
}
