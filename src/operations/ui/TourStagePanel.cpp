/*
 * Builds and fills the floating stage panel of the tours window. The constructor lays out a client
 * row, a pickup band and a delivery band (both made by bande), and a row of buttons, then hides
 * the panel. Montrer copies one stage row into the labels and pickers and keeps the stage and
 * order numbers, which etape, livraison and the drag read later. The pickers' buttons and
 * "Modifier" only call the host's onHeure and onModifier when they are set, and "Annuler" only
 * hides the panel. eventFilter watches the assignment icon and starts a drag carrying the stage
 * number once the mouse has moved far enough with the left button held.
 */
#include "operations/ui/TourStagePanel.h"

#include "platform/recordset/RecordSet.h"
#include "platform/widgets/TKysDateTimePicker.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// The object name lets tests and other code find the label, and the user cannot select its text.
QLabel *etiquette(const char *nom)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(nom));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// Each piece is followed by one space, empty pieces included, so the result ends with a space. For
// example, {"A", "", "B"} gives "A  B ".
QString joindre(const QStringList &morceaux)
{
    QString texte;
    for (const QString &m : morceaux)
        texte += m + QLatin1Char(' ');
    return texte;
}

} // namespace

TourStagePanel::TourStagePanel(QWidget *parent) : TFloatingPanel(parent)
{
    setObjectName(QStringLiteral("fpEtape"));
    // The title has no number until Montrer appends the stage's.
    setTitleCaption(QStringLiteral("Etape n°"));

    lClient = etiquette("lClient");
    lID6EtapeFP = etiquette("lID6EtapeFP");
    QFont gras = lClient->font();
    gras.setBold(true);
    lClient->setFont(gras);
    auto *ligneClient = new QHBoxLayout;
    ligneClient->addWidget(lClient, 1);
    ligneClient->addWidget(lID6EtapeFP);

    // Both bands copy lClient's font for their summaries, so these calls must come after lClient
    // is made bold. Each call sets the five member pointers it is given by reference.
    pRamasse = bande("pRamasse", KysDTPRamasse, "KysDTPRamasse", lRamasse, "lRamasse", lR_HORAIRES, "lR_HORAIRES",
                     lR_INFOS_1, "lR_INFOS_1", lR_INFOS_2, "lR_INFOS_2");
    pLivraison = bande("pLivraison", KysDTPLivraison, "KysDTPLivraison", lLivraison, "lLivraison", lL_HORAIRES,
                       "lL_HORAIRES", lL_INFOS_1, "lL_INFOS_1", lL_INFOS_2, "lL_INFOS_2");
    // The button only reports the passage. Changing the stage's time is left to onHeure, which can
    // read the picker through heure. With no callback set, the click does nothing.
    KysDTPRamasse->OnKysButtonClick = [this](QObject *) {
        if (onHeure)
            onHeure(operations::Passage::Ramasse);
    };
    KysDTPLivraison->OnKysButtonClick = [this](QObject *) {
        if (onHeure)
            onHeure(operations::Passage::Livraison);
    };

    bModifier = new QPushButton(QStringLiteral("Modifier"));
    bModifier->setObjectName(QStringLiteral("bModifier"));
    connect(bModifier, &QPushButton::clicked, this, [this] {
        if (onModifier)
            onModifier();
    });
    lDriver = etiquette("lDriver");
    lDriver->setFont(gras);
    lDriver->setAlignment(Qt::AlignCenter);
    imgAssignTournee = etiquette("imgAssignTournee");
    // A fixed 27 by 27 size with scaled contents shrinks the 64-pixel picture from icone to fit.
    imgAssignTournee->setFixedSize(27, 27);
    imgAssignTournee->setScaledContents(true);
    imgAssignTournee->setPixmap(icone());
    imgAssignTournee->setToolTip(QStringLiteral("Glisser sur la ligne d'un chauffeur pour lui affecter l'étape"));
    imgAssignTournee->setCursor(Qt::OpenHandCursor);
    // The panel filters the icon's mouse events so that it can start a drag from the icon (see
    // eventFilter).
    imgAssignTournee->installEventFilter(this);
    bAnnulerEtape = new QPushButton(QStringLiteral("Annuler"));
    bAnnulerEtape->setObjectName(QStringLiteral("bAnnulerEtape"));
    // "Annuler" only hides the panel and writes nothing.
    connect(bAnnulerEtape, &QPushButton::clicked, this, &QWidget::hide);
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(bModifier);
    boutons->addWidget(lDriver, 1);
    boutons->addWidget(imgAssignTournee);
    boutons->addWidget(bAnnulerEtape);

    auto *contenu = new QVBoxLayout(this);
    contenu->setContentsMargins(6, 4, 6, 6);
    contenu->addLayout(ligneClient);
    contenu->addWidget(pRamasse);
    contenu->addWidget(pLivraison);
    contenu->addLayout(boutons);
    // The height is at least 240, or the layout's hint plus 19. For example, a hint of 250 gives
    // 470 by 269. The panel then stays hidden until the host shows it.
    resize(470, std::max(240, contenu->sizeHint().height() + 19));
    hide();
}

// A band: the picker on the left, the summary and the place's hours and notes on the right.
QWidget *TourStagePanel::bande(const char *nom, TKysDateTimePicker *&picker, const char *nomPicker, QLabel *&resume,
                               const char *nomResume, QLabel *&horaires, const char *nomHoraires, QLabel *&infos1,
                               const char *nomInfos1, QLabel *&infos2, const char *nomInfos2)
{
    auto *panneau = new QFrame;
    panneau->setObjectName(QString::fromLatin1(nom));
    panneau->setFrameShape(QFrame::StyledPanel);
    picker = new TKysDateTimePicker;
    picker->setObjectName(QString::fromLatin1(nomPicker));
    resume = etiquette(nomResume);
    resume->setFont(lClient->font());
    horaires = etiquette(nomHoraires);
    infos1 = etiquette(nomInfos1);
    infos2 = etiquette(nomInfos2);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(0);
    // A minimum width of 10 overrides the label's own minimum, which is based on its text, so a
    // long text does not force the band wider.
    for (QLabel *l : {resume, horaires, infos1, infos2}) {
        l->setMinimumWidth(10);
        textes->addWidget(l);
    }
    // The stretch keeps the four texts at the top of the band when the picker is taller.
    textes->addStretch();
    auto *h = new QHBoxLayout(panneau);
    h->setContentsMargins(4, 4, 4, 4);
    h->addWidget(picker, 0, Qt::AlignTop);
    h->addLayout(textes, 1);
    return panneau;
}

// A new 64-pixel picture is drawn on each call. It is used at 27 pixels on the icon and at 32
// pixels as the drag picture.
QPixmap TourStagePanel::icone()
{
    // A small lorry on a blue tile.
    QPixmap icone(64, 64);
    icone.fill(Qt::transparent);
    QPainter p(&icone);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x5F, 0xA8));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 20, 28, 22)); // box
    QPainterPath cabine;
    cabine.moveTo(39, 26);
    cabine.lineTo(49, 26);
    cabine.lineTo(56, 34);
    cabine.lineTo(56, 42);
    cabine.lineTo(39, 42);
    cabine.closeSubpath();
    p.drawPath(cabine);
    p.setBrush(QColor(0x1F, 0x5F, 0xA8));
    p.drawRect(QRectF(43, 29, 6, 5)); // window
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QPointF(18, 45), 5, 5);
    p.drawEllipse(QPointF(47, 45), 5, 5);
    return icone;
}

void TourStagePanel::Montrer(const platform::RecordSet &stages)
{
    // f reads any field of the current row as text.
    auto f = [&stages](const char *nom) { return stages.field(QString::fromLatin1(nom)).asString(); };
    // The numbers are kept, so etape, livraison and the drag keep referring to the stage shown
    // even after the list moves on.
    etape_ = stages.field(QStringLiteral("S_ID")).asInt64();
    livraison_ = stages.field(QStringLiteral("S_ID_LIVRAISONS")).asInt64();
    setTitleCaption(QStringLiteral("Etape n°") + QString::number(etape_));
    lID6EtapeFP->setText(QString::number(etape_));
    lClient->setText(QStringLiteral("Client : ") + f("Clients"));

    KysDTPRamasse->SetDateTime(stages.field(QStringLiteral("S_DATE_ENLEVEMENT")).asDateTime());
    lRamasse->setText(f("ramasse"));
    lR_HORAIRES->setText(f("R_HORAIRES"));
    lR_INFOS_1->setText(f("R_INFOS_1"));
    lR_INFOS_2->setText(f("R_INFOS_2"));
    // The tooltip of each band gives the place's name and address on one line.
    pRamasse->setToolTip(
        joindre({f("R_NOM"), f("R_RUE_1"), f("R_RUE_2"), f("R_CODE_POSTAL"), f("R_VILLE"), f("R_PAYS")}));

    KysDTPLivraison->SetDateTime(stages.field(QStringLiteral("S_DATE_LIVRAISON")).asDateTime());
    lLivraison->setText(f("livraison"));
    lL_HORAIRES->setText(f("L_HORAIRES"));
    lL_INFOS_1->setText(f("L_INFOS_1"));
    lL_INFOS_2->setText(f("L_INFOS_2"));
    pLivraison->setToolTip(
        joindre({f("L_NOM"), f("L_RUE_1"), f("L_RUE_2"), f("L_CODE_POSTAL"), f("L_VILLE"), f("L_PAYS")}));

    lDriver->setText(f("D_SURNOM"));
}

QDateTime TourStagePanel::heure(operations::Passage passage) const
{
    // The picker is read directly, so the result is the time the user chose, whether or not it has
    // been saved.
    return (passage == operations::Passage::Ramasse ? KysDTPRamasse : KysDTPLivraison)->DateTime();
}

bool TourStagePanel::estIcone(const QObject *source) const
{
    return source == imgAssignTournee;
}

bool TourStagePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other watched object go to the base class unchanged.
    if (watched != imgAssignTournee)
        return TFloatingPanel::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // The press position is kept for the distance test below. Returning true means the label
        // never handles the press itself.
        pression_ = static_cast<QMouseEvent *>(event)->position().toPoint();
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A drag starts only when the left button is held and the Manhattan distance reaches the
        // platform's drag distance. For example, with a press at (5,5) and a drag distance of 10,
        // a move to (12,8) gives 7+3=10, so the drag starts.
        if ((mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - pression_).manhattanLength() >= QApplication::startDragDistance())
            commencerGlisser();
        return true;
    }
    // Other events on the icon, such as the release, reach the label as usual.
    return false;
}

void TourStagePanel::commencerGlisser()
{
    // Before any stage has been shown, etape_ is 0 and no drag starts.
    if (etape_ == 0)
        return;
    auto *drag = new QDrag(imgAssignTournee);
    auto *data = new QMimeData;
    // The drop target receives the stage number as plain text.
    data->setText(QString::number(etape_));
    drag->setMimeData(data);
    drag->setPixmap(icone().scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The hot spot is the centre of the 32-pixel drag picture.
    drag->setHotSpot(QPoint(16, 16));
    // exec blocks until the drop or cancel. Move is offered by default, and copy is also accepted.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}
