/*
 * Shows an advertising panel in a fixed 784 by 464 window. paintEvent draws a gradient with a
 * lorry on the left half, while a read-only text block and a button fill the right half. Clicking
 * the button opens kDownloadPage through the platform's link opener.
 */
#include "app/TfSponsor.h"

#include "session/ui/WindowRegistry.h"

#include "platform/desktop/Desktop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{
const char *const kDownloadPage = "https://cadrelle-soft.example/logistique-transporteur";
}

CADRELLE_WINDOW(sponsor, {.id = "sponsor",
                          .create = [](WorkContext &, const QVariantMap &) -> QWidget * { return new TfSponsor; },
                          .placement = platform::ChildPlacement::Centred,
                          .single = true})

TfSponsor::TfSponsor(QWidget *parent) : QWidget(parent)
{
    setObjectName("fSponsor");
    setWindowTitle("Sponsor");
    setFixedSize(784, 464);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    // Disabled, so the advertising text can be neither edited nor focused.
    Memo1->setEnabled(false);
    Memo1->setPlainText("Votre publicité ici ....\n\nUn support téléchargé 40000 fois par des professionnels \n"
                        "du transport et de la logistique.\n\nPlus de 700 utilisateurs à ce jour.\n\n"
                        "Une photo, un texte une redirection vers votre site web ?\n\nContactez-nous ?");
    // Positions are absolute and depend on the fixed window size; x 392 is half of the 784 pixel
    // width.
    Memo1->setGeometry(392, 40, 360, 300);
    Memo1->setStyleSheet("QPlainTextEdit { background: rgba(255,255,255,210); color: #1e2b2f; border: 0;"
                         " border-radius: 6px; padding: 8px; font-size: 11pt; }");
    bGo = new QPushButton("Essayer Brisane Logistique transporteur", this);
    bGo->setObjectName("bGo");
    bGo->setGeometry(392, 370, 360, 40);
    connect(bGo, &QPushButton::clicked, this, [] { platform::openLink(kDownloadPage); });
}

void TfSponsor::paintEvent(QPaintEvent *)
{
    // the advertising picture, stretched over the whole window
    QPainter p(this);
    QLinearGradient sky(0, 0, width(), height());
    sky.setColorAt(0, QColor("#1f4e5f"));
    sky.setColorAt(1, QColor("#2e9a6e"));
    p.fillRect(rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRect(40, 250, 300, 110), 8, 8); // a lorry's trailer
    p.drawRoundedRect(QRect(340, 280, 60, 80), 8, 8);
    p.setBrush(QColor(255, 255, 255, 90));
    // Wheels centred at y 368 with radius 18 span y 350 to 386, just below the shapes that end at
    // 360. Three sit under the trailer (x 40 to 340), and x 370 sits under the shape beside it (x
    // 340 to 400).
    for (int x : {80, 140, 300, 370})
        p.drawEllipse(QPoint(x, 368), 18, 18);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(40, 60, 330, 120), Qt::AlignLeft | Qt::TextWordWrap, "Votre marque sur la route");
}
