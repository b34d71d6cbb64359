/*
 * Keeps the current Navigation behind navigation(). Until one is installed, a fallback only writes
 * each request to the error output.
 */
#include "session/Navigation.h"

#include <QTextStream>

namespace session {

namespace {
// Nothing installed: a request is written on the error output and nothing opens.
class NoNavigation : public Navigation
{
public:
    void openWindow(const QString &id, const QVariantMap &) override { note(QStringLiteral("fenêtre ") + id); }
    void showReport(platform::report::Report &, QWidget *, const std::function<void()> &) override
    {
        note(QStringLiteral("aperçu"));
    }
    void quitApplication() override { note(QStringLiteral("quitter")); }

private:
    static void note(const QString &what)
    {
        QTextStream(stderr) << "navigation non installée : " << what << Qt::endl;
    }
};

NoNavigation g_none;
Navigation *g_current = &g_none;
} // namespace

void Navigation::openOrder(qint64 sId, const QString &page)
{
    // S_ID is always set. page is added only when it is given, so an empty page leaves that
    // argument out.
    QVariantMap args{{QStringLiteral("S_ID"), sId}};
    if (!page.isEmpty())
        args.insert(QStringLiteral("page"), page);
    openWindow(windows::Livraison, args);
}

void Navigation::openNewOrder() { openWindow(windows::Livraison); }


Navigation &navigation() { return *g_current; }

Navigation *setNavigation(Navigation *n)
{
    // The fallback is never returned: a caller gets nullptr when nothing was installed, and
    // passing nullptr puts the fallback back.
    Navigation *previous = g_current == &g_none ? nullptr : g_current;
    g_current = n ? n : &g_none;
    return previous;
}

} // namespace session
