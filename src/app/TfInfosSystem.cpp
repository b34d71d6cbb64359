#include "app/TfInfosSystem.h"

#include "app/SystemInformation.h"
#include "db/TdmBrisane.h"
#include "platform/desktop/Desktop.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TfInfosSystem::TfInfosSystem(QWidget *parent) : QWidget(parent)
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
    if (TdmBrisane *dm = dmBrisane())
        info = ReadDatabaseInformation(*dm->UIBdbBrisane);
    else
        info = {"inaccessible", "version inconnue", 0, 0};
    const QStringList lines =
        SystemInformationLines(info, platform::operatingSystemDescription(), platform::frenchLocale());
    mInfos->setPlainText(lines.join('\n'));
}
