/*
 * Shows the version history as read-only plain text in a single centred window with no maximise
 * button. The text comes from the static historyText, so other code can read it without creating
 * the window. Each time the window is shown, the view goes back to the top, where the newest
 * version is.
 */
#include "app/TfHistoriqueTransport.h"

#include "session/ui/WindowRegistry.h"

#include <QTextEdit>
#include <QVBoxLayout>

CADRELLE_WINDOW(historique,
                {.id = "historique",
                 .create = [](WorkContext &, const QVariantMap &) -> QWidget * { return new TfHistoriqueTransport; },
                 .placement = platform::ChildPlacement::Centred,
                 .single = true})

TfHistoriqueTransport::TfHistoriqueTransport(QWidget *parent) : QWidget(parent)
{
    setObjectName("fHistoriqueTransport");
    setWindowTitle("Historique");
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth); // long lines wrap rather than being cut
    // The 90-pixel tab stops line the descriptions up after the first column, and the two-tab
    // continuation lines sit under them.
    RichEdit1->setTabStopDistance(90);
    RichEdit1->setPlainText(historyText());
    RichEdit1->setMinimumSize(560, 360);
    layout->addWidget(RichEdit1);
}

// Each version is a heading line, then a line with a first column, a tab and a description, then
// indented or dashed detail lines. A blank line separates one version from the next.
QString TfHistoriqueTransport::historyText()
{
    return QStringLiteral(
        "Cadrelle Transport 1.0.0.0\n"
        "12/12/2026\tPremière version Linux : base Firebird embarquée ou serveur, connexion contrôlée par\n"
        "\t\tmot de passe, fenêtres d'information et préférences réseau.\n"
        "\n"
        "Cadrelle Transport 0.9.2.0\n"
        "15/10/2026\tCalcul des prix par modèle de tarif et comparaison des transporteurs favoris.\n"
        "- Détail du calcul affiché à deux décimales.\n"
        "\n"
        "Cadrelle Transport 0.9.0.0\n"
        "02/06/2026\tSuivi des livraisons par statut, impression des ordres d'affrètement et des étiquettes.\n");
}

// This runs on every show, so a window that was scrolled down, hidden and shown again opens at the
// top once more.
void TfHistoriqueTransport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.movePosition(QTextCursor::Start);
    RichEdit1->setTextCursor(cursor);
    RichEdit1->ensureCursorVisible();
}
