/*
 * Shows a read-only report on the program, the system and the database, registered as a single
 * window. The constructor reads the database information only once, and only when the context has
 * a database. It joins the resulting lines with the system description and the French locale, so
 * the text does not refresh while the window is open.
 */
#include "app/TfInfosSystem.h"

#include "db/SystemInformation.h"
#include "platform/desktop/Desktop.h"
#include "session/ui/WindowRegistry.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

CADRELLE_WINDOW(infos_systeme, {.id = "infos-systeme",
                                .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                                    return new TfInfosSystem(context);
                                },
                                .single = true})

TfInfosSystem::TfInfosSystem(const WorkContext &context, QWidget *parent) : QWidget(parent)
{
    setObjectName("fInfosSystem");
    setWindowTitle("Information Systeme");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mInfos = new QPlainTextEdit(this);
    mInfos->setObjectName("mInfos");
    mInfos->setReadOnly(true);
    layout->addWidget(mInfos);
    resize(568, 243);
    mInfos->clear();
    DatabaseInformation info;
    // With no database in the context, fixed texts and two zeros fill the information, so the
    // report still gets built.
    if (context.database)
        info = ReadDatabaseInformation(*context.database);
    else
        info = {"inaccessible", "version inconnue", 0, 0};
    const QStringList lines =
        SystemInformationLines(info, platform::operatingSystemDescription(), platform::frenchLocale());
    mInfos->setPlainText(lines.join('\n'));
}
