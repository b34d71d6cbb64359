/*
 * Builds the "A propos" window, registered in the window registry as a single centred window. It
 * holds a large bold label for the name and version, four fixed centred lines and an OK button.
 * The label first shows a placeholder version, then the constructor's last step puts in the
 * context's run-time version.
 */
#include "app/TfApropos.h"

#include "session/ui/WindowRegistry.h"

#include "session/AppValues.h"
#include "session/WorkContext.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CADRELLE_WINDOW(a_propos, {.id = "a-propos",
                           .create = [](WorkContext &context, const QVariantMap &) -> QWidget * { return new TfApropos(context); },
                           .placement = platform::ChildPlacement::Centred,
                           .single = true})

TfApropos::TfApropos(const WorkContext &context, QWidget *parent) : QWidget(parent)
{
    setObjectName("fApropos");
    setWindowTitle("A propos");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    // This text is only a placeholder: the last line of the constructor replaces it with the
    // version held in the context's run-time values.
    lNomVersion = new QLabel("Cadrelle Transport 0000", this);
    lNomVersion->setObjectName("lNomVersion");
    QFont big = lNomVersion->font();
    big.setPointSize(20);
    big.setWeight(QFont::Black);
    lNomVersion->setFont(big);
    layout->addWidget(lNomVersion, 0, Qt::AlignHCenter);
    for (const QString &text :
         {QStringLiteral("Programme de gestion des Expéditions"), QStringLiteral("look, think, do."),
          QStringLiteral("Cadrelle Soft, 2012 – 2026"), QStringLiteral("Tél. : 04 72 00 00 00")}) {
        auto *label = new QLabel(text, this);
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    layout->addSpacing(8);
    Buttonclose = new QPushButton("OK", this);
    Buttonclose->setObjectName("Buttonclose");
    Buttonclose->setDefault(true);
    layout->addWidget(Buttonclose, 0, Qt::AlignHCenter);
    // Closing only the widget would leave its surrounding frame open on the work area. When the
    // widget has no parent, only close() runs.
    connect(Buttonclose, &QPushButton::clicked, this, [this] {
        if (parentWidget())
            parentWidget()->close(); // the MDI frame around the window
        close();
    });
    lNomVersion->setText("Cadrelle Transport " + context.app().aVersion);
}
