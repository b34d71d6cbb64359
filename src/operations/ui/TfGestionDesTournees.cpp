#include "operations/ui/TfGestionDesTournees.h"

#include "operations/FeuilleTournee.h"
#include "platform/Error.h"
#include "platform/dataware/DataAction.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/GridMenu.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/Report.h"
#include "platform/widgets/TFloatingPanel.h"
#include "platform/widgets/TKysDateTimePicker.h"
#include "platform/widgets/TTimeLine.h"
#include "platform/widgets/TVisuelEvent.h"
#include "session/Navigation.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"
#include "platform/dataware/DateEdit.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDrag>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

CADRELLE_WINDOW(gestion_des_tournees,
                {.id = session::windows::GestionDesTournees,
                 .create = [](WorkContext &context, const QVariantMap &) -> QWidget * {
                     return new TfGestionDesTournees(context);
                 }})

namespace
{

constexpr int kHauteurLigne = 95;
constexpr int kLargeurIdentite = 72;
constexpr int kHautRamasse = 50;
constexpr int kHautLivraison = 5;
const char *const kPressionBloc = "xPression"; // where a block stood when its picture was pressed

// The "dispo" cells: a check box drawn in each; a click on it, or a key other than Tab on the current cell,
// toggles the driver's availability.
class DispoDelegate : public QStyledItemDelegate
{
public:
    DispoDelegate(platform::RecordSet &vue, QObject *parent) : QStyledItemDelegate(parent), vue_(vue) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        base.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled | (coche(index.row()) ? QStyle::State_On : QStyle::State_Off);
        box.rect = caseA(option, style, widget);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &,
                     const QModelIndex &index) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
                return false;
            basculer(index.row());
            return true;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->text().isEmpty())
                return false;
            basculer(index.row());
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool coche(int row) const
    {
        const platform::Field *f = vue_.findField(QStringLiteral("dispo"));
        return f && vue_.valueAt(row, f->index()).toBool();
    }

    static QRect caseA(const QStyleOptionViewItem &option, QStyle *style, const QWidget *widget)
    {
        QStyleOptionButton box;
        const QRect indicateur = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
        return QStyle::alignedRect(option.direction, Qt::AlignCenter, indicateur.size(), option.rect);
    }

    void basculer(int row)
    {
        platform::runDataAction([&] {
            if (!vue_.setCurrentRow(row))
                return;
            const bool valeur = !vue_.field(QStringLiteral("dispo")).asBoolean();
            vue_.edit();
            vue_.field(QStringLiteral("dispo")).setAsBoolean(valeur);
            vue_.post();
        });
    }

    platform::RecordSet &vue_;
};

QLabel *etiquette(const char *nom)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(nom));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QString joindre(const QStringList &morceaux)
{
    QString texte;
    for (const QString &m : morceaux)
        texte += m + QLatin1Char(' ');
    return texte;
}

} // namespace

TfGestionDesTournees::TfGestionDesTournees(const WorkContext &context, QWidget *parent)
    : EditWindow(context, parent), CdsVueChauffeur(named(new platform::RecordSet(this), "CdsVueChauffeur")),
      CdsVueTournee(named(new platform::RecordSet(this), "CdsVueTournee"))
{
    setObjectName(QStringLiteral("TfGestionDesTournees"));
    setWindowTitle(QStringLiteral("Gestion des tournées."));
    operations::DefinirVueChauffeur(*CdsVueChauffeur);
    operations::DefinirVueTournee(*CdsVueTournee);
    addStore(CdsVueChauffeur, PendingEdit::Post);
    addStore(CdsVueTournee, PendingEdit::Cancel);
    buildControls();
    resize(1180, 780);

    // Opening: today, the open stages not yet assigned, the drivers (the first three available) and their lines.
    RefreshListeEtapes();
    try {
        operations::ChargerChauffeurs(context.db(), *CdsVueChauffeur);
    } catch (const std::exception &e) {
        platform::ShowError(platform::errorText(e));
    }
    ConstruireLignesChauffeurs();
    deconnecter();
}

TfGestionDesTournees::~TfGestionDesTournees() = default;

void TfGestionDesTournees::buildControls()
{
    dtpTournee = named(new platform::DateEdit(QDate::currentDate()), "dtpTournee");
    dtpTournee->setCalendarPopup(true);
    dtpTournee->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));

    gbLivraisons = named(new QGroupBox(QStringLiteral("Livraisons")), "gbLivraisons");
    rbR_NonAffectee = named(new QRadioButton(QStringLiteral("Non Affectée")), "rbR_NonAffectee");
    rbR_Affectee = named(new QRadioButton(QStringLiteral("Affectée")), "rbR_Affectee");
    rbR_Toutes = named(new QRadioButton(QStringLiteral("Toutes")), "rbR_Toutes");
    rbR_NonAffectee->setChecked(true);
    auto *choix = new QHBoxLayout(gbLivraisons);
    for (QRadioButton *rb : {rbR_NonAffectee, rbR_Affectee, rbR_Toutes}) {
        choix->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this] { RefreshListeEtapes(); });
    }
    bRefreshChauffeur =
        named(new QPushButton(QStringLiteral("Mise à jour de la liste de chauffeurs ")), "bRefreshChauffeur");
    connect(bRefreshChauffeur, &QPushButton::clicked, this, [this] { ConstruireLignesChauffeurs(); });

    auto *entete = new QHBoxLayout;
    entete->addWidget(new QLabel(QStringLiteral("Date tournée")));
    entete->addWidget(dtpTournee);
    entete->addSpacing(16);
    entete->addWidget(gbLivraisons);
    entete->addStretch();
    entete->addWidget(bRefreshChauffeur);

    // The open stages.
    dbLivEtapes = named(new platform::DataGrid, "dbLivEtapes");
    dbLivEtapes->setReadOnly(true);
    dbLivEtapes->setRowSelect(true);
    dbLivEtapes->setColumns({{"D_SURNOM", "Chauffeur", 80},
                             {"Clients", "Clients", 200},
                             {"S_DATE_ENLEVEMENT", "Ramasse", 115},
                             {"ramasse", "Adresses de ramasses", 240},
                             {"S_DATE_LIVRAISON", "Livraison", 115},
                             {"livraison", "Adresses de livraison", 240},
                             {"logistique", "Infos logistiques", 240},
                             {"S_SUIVI", "Etat", 80}});
    bind(dbLivEtapes, CdsVueTournee);
    connect(dbLivEtapes, &QAbstractItemView::doubleClicked, this, [this] { OuvrirEtape(); });
    QMenu *menuEtapes = platform::GridContextMenu(dbLivEtapes);
    menuEtapes->addAction(QStringLiteral("Rafraichir TimeLine"), this, [this] { ConstruireLignesChauffeurs(); })
        ->setObjectName(QStringLiteral("aRafraichirTimeLine"));
    platform::AddExcelExport(dbLivEtapes, QStringLiteral("etapes-en-cours.xlsx"));

    // The drivers and their availability.
    dbgrdChauffeurs = named(new platform::DataGrid, "dbgrdChauffeurs");
    dbgrdChauffeurs->setReadOnly(true);
    dbgrdChauffeurs->setColumns(
        {{"SURNOM", "Surnom", 120}, {"NOM", "Nom", 180}, {"PRENOM", "Prenom", 180}, {"dispo", "dispo", 60}});
    bind(dbgrdChauffeurs, CdsVueChauffeur);
    dbgrdChauffeurs->setItemDelegateForColumn(dbgrdChauffeurs->columnOfField(QStringLiteral("dispo")),
                                              new DispoDelegate(*CdsVueChauffeur, dbgrdChauffeurs));
    platform::AddExcelExport(dbgrdChauffeurs, QStringLiteral("chauffeurs.xlsx"));

    pcVues = named(new QTabWidget, "pcVues");
    pcVues->addTab(dbLivEtapes, QStringLiteral("Etapes en cours"));
    pcVues->addTab(dbgrdChauffeurs, QStringLiteral("Chauffeurs"));

    // One row per available driver.
    sbChauffeurs = named(new QScrollArea, "sbChauffeurs");
    sbChauffeurs->setWidgetResizable(true);
    pLignes_ = named(new QWidget, "pLignes");
    lignes_ = new QVBoxLayout(pLignes_);
    lignes_->setContentsMargins(0, 0, 0, 0);
    lignes_->setSpacing(2);
    lignes_->addStretch();
    sbChauffeurs->setWidget(pLignes_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entete);
    layout->addWidget(pcVues, 2);
    layout->addWidget(sbChauffeurs, 3);

    buildStagePanel();
}

QWidget *TfGestionDesTournees::buildStagePanel()
{
    fpEtape = named(new TFloatingPanel(this), "fpEtape");
    fpEtape->setTitleCaption(QStringLiteral("Etape n°"));

    lClient = etiquette("lClient");
    lID6EtapeFP = etiquette("lID6EtapeFP");
    QFont gras = lClient->font();
    gras.setBold(true);
    lClient->setFont(gras);
    auto *ligneClient = new QHBoxLayout;
    ligneClient->addWidget(lClient, 1);
    ligneClient->addWidget(lID6EtapeFP);

    // A band: the picker on the left, the summary and the place's hours and notes on the right.
    auto bande = [&](const char *nom, TKysDateTimePicker *&picker, const char *nomPicker, QLabel *&resume,
                     const char *nomResume, QLabel *&horaires, const char *nomHoraires, QLabel *&infos1,
                     const char *nomInfos1, QLabel *&infos2, const char *nomInfos2) {
        auto *panneau = named(new QFrame, nom);
        static_cast<QFrame *>(panneau)->setFrameShape(QFrame::StyledPanel);
        picker = named(new TKysDateTimePicker, nomPicker);
        resume = etiquette(nomResume);
        resume->setFont(gras);
        horaires = etiquette(nomHoraires);
        infos1 = etiquette(nomInfos1);
        infos2 = etiquette(nomInfos2);
        auto *textes = new QVBoxLayout;
        textes->setSpacing(0);
        for (QLabel *l : {resume, horaires, infos1, infos2}) {
            l->setMinimumWidth(10);
            textes->addWidget(l);
        }
        textes->addStretch();
        auto *h = new QHBoxLayout(panneau);
        h->setContentsMargins(4, 4, 4, 4);
        h->addWidget(picker, 0, Qt::AlignTop);
        h->addLayout(textes, 1);
        return panneau;
    };
    pRamasse = bande("pRamasse", KysDTPRamasse, "KysDTPRamasse", lRamasse, "lRamasse", lR_HORAIRES, "lR_HORAIRES",
                     lR_INFOS_1, "lR_INFOS_1", lR_INFOS_2, "lR_INFOS_2");
    pLivraison = bande("pLivraison", KysDTPLivraison, "KysDTPLivraison", lLivraison, "lLivraison", lL_HORAIRES,
                       "lL_HORAIRES", lL_INFOS_1, "lL_INFOS_1", lL_INFOS_2, "lL_INFOS_2");
    KysDTPRamasse->OnKysButtonClick = [this](QObject *) { changerHeure(operations::Passage::Ramasse); };
    KysDTPLivraison->OnKysButtonClick = [this](QObject *) { changerHeure(operations::Passage::Livraison); };

    bModifier = named(new QPushButton(QStringLiteral("Modifier")), "bModifier");
    connect(bModifier, &QPushButton::clicked, this, [this] { modifierEtape(); });
    lDriver = etiquette("lDriver");
    lDriver->setFont(gras);
    lDriver->setAlignment(Qt::AlignCenter);
    imgAssignTournee = etiquette("imgAssignTournee");
    imgAssignTournee->setFixedSize(27, 27);
    imgAssignTournee->setScaledContents(true);
    imgAssignTournee->setPixmap(iconeTournee());
    imgAssignTournee->setToolTip(QStringLiteral("Glisser sur la ligne d'un chauffeur pour lui affecter l'étape"));
    imgAssignTournee->setCursor(Qt::OpenHandCursor);
    imgAssignTournee->installEventFilter(this);
    bAnnulerEtape = named(new QPushButton(QStringLiteral("Annuler")), "bAnnulerEtape");
    connect(bAnnulerEtape, &QPushButton::clicked, fpEtape, &QWidget::hide);
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(bModifier);
    boutons->addWidget(lDriver, 1);
    boutons->addWidget(imgAssignTournee);
    boutons->addWidget(bAnnulerEtape);

    auto *contenu = new QVBoxLayout(fpEtape);
    contenu->setContentsMargins(6, 4, 6, 6);
    contenu->addLayout(ligneClient);
    contenu->addWidget(pRamasse);
    contenu->addWidget(pLivraison);
    contenu->addLayout(boutons);
    fpEtape->resize(470, std::max(240, contenu->sizeHint().height() + 19));
    fpEtape->hide();
    return fpEtape;
}

QPixmap TfGestionDesTournees::iconeTournee()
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

QList<TTimeLine *> TfGestionDesTournees::timeLines() const
{
    QList<TTimeLine *> lines;
    for (const QPointer<TTimeLine> &line : timeLines_)
        if (line)
            lines << line.data();
    return lines;
}

TTimeLine *TfGestionDesTournees::timeLineOf(int idChauffeur) const
{
    for (TTimeLine *line : timeLines())
        if (line->ID == idChauffeur)
            return line;
    return nullptr;
}

operations::FiltreEtapes TfGestionDesTournees::filtre() const
{
    if (rbR_Affectee->isChecked())
        return operations::FiltreEtapes::Affectee;
    if (rbR_Toutes->isChecked())
        return operations::FiltreEtapes::Toutes;
    return operations::FiltreEtapes::NonAffectee;
}

QDate TfGestionDesTournees::jour() const
{
    return dtpTournee->date();
}

void TfGestionDesTournees::deconnecter()
{
    if (context().database)
        context().database->setConnected(false);
}

void TfGestionDesTournees::RefreshListeEtapes()
{
    const qint64 courante = CdsVueTournee->isEmpty() ? 0 : CdsVueTournee->field(QStringLiteral("S_ID")).asInt64();
    CdsVueTournee->disableControls();
    try {
        operations::ChargerEtapesEnCours(context().db(), *CdsVueTournee, filtre());
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("erreur: ") + platform::errorText(e));
    }
    if (courante == 0 || !CdsVueTournee->locate(QStringLiteral("S_ID"), courante))
        CdsVueTournee->first();
    CdsVueTournee->enableControls();
    deconnecter();
}

void TfGestionDesTournees::ConstruireLignesChauffeurs()
{
    for (const QPointer<TTimeLine> &line : std::as_const(timeLines_))
        if (line)
            delete line->parentWidget(); // the row and everything in it
    timeLines_.clear();

    if (!CdsVueChauffeur->checkBrowseMode())
        return;
    const int courant = CdsVueChauffeur->currentRow();
    const int idField = CdsVueChauffeur->field(QStringLiteral("ID")).index();
    const int surnomField = CdsVueChauffeur->field(QStringLiteral("SURNOM")).index();
    const int dispoField = CdsVueChauffeur->field(QStringLiteral("dispo")).index();
    const int photoField = CdsVueChauffeur->field(QStringLiteral("PHOTO")).index();
    int position = 0;
    for (int row = 0; row < CdsVueChauffeur->rowCount(); ++row) {
        if (!CdsVueChauffeur->valueAt(row, dispoField).toBool())
            continue;
        QWidget *ligne = ligneChauffeur(CdsVueChauffeur->valueAt(row, idField).toInt(),
                                        CdsVueChauffeur->valueAt(row, surnomField).toString(),
                                        CdsVueChauffeur->valueAt(row, photoField).toByteArray());
        lignes_->insertWidget(position++, ligne);
    }
    if (courant >= 0)
        CdsVueChauffeur->setCurrentRow(courant);
    // The lines take their width before their blocks are placed.
    pLignes_->adjustSize();
    if (lignes_)
        lignes_->activate();
    for (TTimeLine *line : timeLines())
        remplirTimeLine(*line);
    deconnecter();
}

QWidget *TfGestionDesTournees::ligneChauffeur(int id, const QString &surnom, const QByteArray &photo)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("pChauffeur%1").arg(id));
    ligne->setFixedHeight(kHauteurLigne);

    auto *identite = new QFrame;
    identite->setObjectName(QStringLiteral("pIdentite"));
    identite->setFixedWidth(kLargeurIdentite);
    auto *image = new QLabel;
    image->setObjectName(QStringLiteral("iPhoto"));
    image->setFixedSize(kLargeurIdentite, kLargeurIdentite);
    image->setScaledContents(true);
    QPixmap portrait;
    if (!photo.isEmpty() && portrait.loadFromData(photo))
        image->setPixmap(portrait);
    auto *nom = new QLabel(surnom);
    nom->setObjectName(QStringLiteral("lSurnom"));
    nom->setAlignment(Qt::AlignCenter);
    auto *colonne = new QVBoxLayout(identite);
    colonne->setContentsMargins(0, 2, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(image, 0, Qt::AlignHCenter);
    colonne->addWidget(nom);
    identite->setToolTip(QStringLiteral("Clic droit : imprimer la feuille de tournée de %1").arg(surnom));
    identite->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *imprimer = new QAction(QStringLiteral("Imprimer"), identite);
    imprimer->setObjectName(QStringLiteral("aImprimer"));
    connect(imprimer, &QAction::triggered, this, [this, id] { ImprimerFeuille(id); });
    auto *rafraichir = new QAction(QStringLiteral("Rafraichir liste de chauffeur"), identite);
    rafraichir->setObjectName(QStringLiteral("aRafraichirChauffeurs"));
    // the row goes with the rebuild: let the menu close first
    connect(rafraichir, &QAction::triggered, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { ConstruireLignesChauffeurs(); }, Qt::QueuedConnection);
    });
    identite->addActions({imprimer, rafraichir});

    auto *line = new TTimeLine;
    line->setObjectName(QStringLiteral("TimeLine%1").arg(id));
    line->setbPrevDayVisible(false);
    line->setbPrevTimeVisible(false);
    line->setbNextTimeVisible(false);
    line->setbNextdayVisible(false);
    line->ID = id;
    line->Tag = id;
    line->SetTimeLime(QDateTime(jour(), QTime(0, 0)));
    line->HorizPlanOnDragDrop = [this](QObject *sender, QObject *source, int x, int y) {
        PlanDragDrop(sender, source, x, y);
    };
    line->VisuelEventMouveUP = [this](QObject *sender, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        BlocRelache(sender, x, y);
    };
    timeLines_ << line;

    auto *h = new QHBoxLayout(ligne);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(identite);
    h->addWidget(line, 1);
    return ligne;
}

void TfGestionDesTournees::remplirTimeLine(TTimeLine &line)
{
    const QDate day = jour();
    line.SetTimeLime(QDateTime(day, QTime(0, 0)));
    for (TVisuelEvent *bloc : line.pHorizPlan->findChildren<TVisuelEvent *>(Qt::FindDirectChildrenOnly))
        delete bloc;
    line.nbEvent = 0;
    try {
        for (operations::Passage passage : {operations::Passage::Ramasse, operations::Passage::Livraison}) {
            const QList<operations::BlocTournee> blocs = operations::GrouperEtapes(
                operations::EtapesDuJour(context().db(), line.ID, day, passage), day, passage);
            for (const operations::BlocTournee &b : blocs) {
                TVisuelEvent *bloc =
                    line.addEventDay1(b.ids, b.infos, b.debut, iconeTournee(),
                                      passage == operations::Passage::Ramasse ? kHautRamasse : kHautLivraison);
                if (bloc)
                    bloc->iEvent->installEventFilter(this);
            }
        }
    } catch (const std::exception &e) {
        platform::ShowError(platform::errorText(e));
    }
}

void TfGestionDesTournees::RechargerTimeLines()
{
    for (TTimeLine *line : timeLines())
        remplirTimeLine(*line);
    deconnecter();
}

void TfGestionDesTournees::OuvrirEtape()
{
    if (!CdsVueTournee->isActive() || CdsVueTournee->isEmpty())
        return;
    auto f = [this](const char *nom) { return CdsVueTournee->field(QString::fromLatin1(nom)).asString(); };
    etapeAffichee_ = CdsVueTournee->field(QStringLiteral("S_ID")).asInt64();
    livraisonAffichee_ = CdsVueTournee->field(QStringLiteral("S_ID_LIVRAISONS")).asInt64();
    fpEtape->setTitleCaption(QStringLiteral("Etape n°") + QString::number(etapeAffichee_));
    lID6EtapeFP->setText(QString::number(etapeAffichee_));
    lClient->setText(QStringLiteral("Client : ") + f("Clients"));

    KysDTPRamasse->SetDateTime(CdsVueTournee->field(QStringLiteral("S_DATE_ENLEVEMENT")).asDateTime());
    lRamasse->setText(f("ramasse"));
    lR_HORAIRES->setText(f("R_HORAIRES"));
    lR_INFOS_1->setText(f("R_INFOS_1"));
    lR_INFOS_2->setText(f("R_INFOS_2"));
    pRamasse->setToolTip(
        joindre({f("R_NOM"), f("R_RUE_1"), f("R_RUE_2"), f("R_CODE_POSTAL"), f("R_VILLE"), f("R_PAYS")}));

    KysDTPLivraison->SetDateTime(CdsVueTournee->field(QStringLiteral("S_DATE_LIVRAISON")).asDateTime());
    lLivraison->setText(f("livraison"));
    lL_HORAIRES->setText(f("L_HORAIRES"));
    lL_INFOS_1->setText(f("L_INFOS_1"));
    lL_INFOS_2->setText(f("L_INFOS_2"));
    pLivraison->setToolTip(
        joindre({f("L_NOM"), f("L_RUE_1"), f("L_RUE_2"), f("L_CODE_POSTAL"), f("L_VILLE"), f("L_PAYS")}));

    lDriver->setText(f("D_SURNOM"));
    if (!panelPlace_) {
        // first showing: over the right-hand side of the stage list
        fpEtape->move(std::max(0, width() - fpEtape->width() - 24), 70);
        panelPlace_ = true;
    }
    fpEtape->show();
    fpEtape->raise();
}

void TfGestionDesTournees::changerHeure(operations::Passage passage)
{
    if (etapeAffichee_ == 0 || !CdsVueTournee->locate(QStringLiteral("S_ID"), etapeAffichee_))
        return;
    TKysDateTimePicker *picker = passage == operations::Passage::Ramasse ? KysDTPRamasse : KysDTPLivraison;
    const QDateTime heure = picker->DateTime();
    try {
        operations::ChangerHeureEtape(context().db(), etapeAffichee_, passage, heure);
        const QString champ = passage == operations::Passage::Ramasse ? QStringLiteral("S_DATE_ENLEVEMENT")
                                                                      : QStringLiteral("S_DATE_LIVRAISON");
        CdsVueTournee->edit();
        CdsVueTournee->field(champ).setAsDateTime(heure);
        CdsVueTournee->post();
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("erreur: ") + platform::errorText(e));
    }
    // the stop moves on its driver's line too
    RechargerTimeLines();
}

void TfGestionDesTournees::modifierEtape()
{
    if (etapeAffichee_ == 0)
        return;
    session::navigation().openWindow(session::windows::Etape, {{QStringLiteral("S_ID"), livraisonAffichee_},
                                                               {QStringLiteral("ID"), etapeAffichee_}});
}

void TfGestionDesTournees::PlanDragDrop(QObject *sender, QObject *source, int, int)
{
    // only the assignment icon of the stage panel assigns, and only while the panel shows a stage
    if (source && source != imgAssignTournee)
        return;
    if (etapeAffichee_ == 0 || fpEtape->isHidden())
        return;
    auto *plan = qobject_cast<QWidget *>(sender);
    auto *line = plan ? qobject_cast<TTimeLine *>(plan->parentWidget()) : nullptr;
    if (!line)
        return;
    const int idChauffeur = line->Tag;
    if (!CdsVueChauffeur->locate(QStringLiteral("ID"), idChauffeur))
        return;
    const QString surnom = CdsVueChauffeur->field(QStringLiteral("SURNOM")).asString();
    try {
        operations::AffecterChauffeur(context().db(), etapeAffichee_, idChauffeur, surnom);
    } catch (const std::exception &e) {
        platform::ShowWarning(QStringLiteral("erreur: ") + platform::errorText(e));
    }
    fpEtape->hide();
    RechargerTimeLines();
    // the stage changes list (its driver, its place among the assigned ones)
    RefreshListeEtapes();
}

void TfGestionDesTournees::BlocRelache(QObject *sender, int x, int y)
{
    auto *image = qobject_cast<QWidget *>(sender);
    auto *bloc = image ? qobject_cast<TVisuelEvent *>(image->parentWidget()) : nullptr;
    QWidget *plan = bloc ? bloc->parentWidget() : nullptr;
    auto *line = plan ? qobject_cast<TTimeLine *>(plan->parentWidget()) : nullptr;
    if (!line || plan->width() <= 0)
        return;
    // a click that did not move the block changes nothing
    const QVariant depart = bloc->property(kPressionBloc);
    if (depart.isValid() && depart.toInt() == bloc->x())
        return;
    const int minutesMax = line->hours() * 60;
    const int xPlan = image->mapTo(plan, QPoint(x, y)).x();
    const int minutes = std::clamp(int(qint64(xPlan) * minutesMax / plan->width()), 0, minutesMax - 1);
    const QDateTime heure = line->startTime().addSecs(qint64(minutes) * 60);
    QStringList infos;
    try {
        infos = operations::DeplacerBloc(context().db(), bloc->sl_ID, heure);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("TfGestionDesTournees.BlocRelache erreur: ") + platform::errorText(e));
    }
    if (!infos.isEmpty())
        bloc->setInfo(infos);
    bloc->Tag = minutes;
    bloc->setProperty(kPressionBloc, bloc->x());
    RefreshListeEtapes();
}

bool TfGestionDesTournees::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgAssignTournee) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressionIcone_ = static_cast<QMouseEvent *>(event)->position().toPoint();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if ((mouse->buttons() & Qt::LeftButton) &&
                (mouse->position().toPoint() - pressionIcone_).manhattanLength() >= QApplication::startDragDistance())
                commencerGlisser();
            return true;
        }
        return false;
    }
    // where a block stood when the user took it
    if (event->type() == QEvent::MouseButtonPress)
        if (auto *bloc = qobject_cast<TVisuelEvent *>(static_cast<QWidget *>(watched)->parentWidget()))
            bloc->setProperty(kPressionBloc, bloc->x());
    return EditWindow::eventFilter(watched, event);
}

void TfGestionDesTournees::commencerGlisser()
{
    if (etapeAffichee_ == 0)
        return;
    auto *drag = new QDrag(imgAssignTournee);
    auto *data = new QMimeData;
    data->setText(QString::number(etapeAffichee_));
    drag->setMimeData(data);
    drag->setPixmap(iconeTournee().scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    drag->setHotSpot(QPoint(16, 16));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void TfGestionDesTournees::resizeEvent(QResizeEvent *event)
{
    EditWindow::resizeEvent(event);
    // the stage panel stays inside the window
    if (fpEtape && fpEtape->isVisible()) {
        const int x = std::clamp(fpEtape->x(), 0, std::max(0, width() - fpEtape->width()));
        const int y = std::clamp(fpEtape->y(), 0, std::max(0, height() - fpEtape->height()));
        fpEtape->move(x, y);
    }
}

void TfGestionDesTournees::ImprimerFeuille(int idChauffeur)
{
    if (!CdsVueChauffeur->locate(QStringLiteral("ID"), idChauffeur))
        return;
    const QString surnom = CdsVueChauffeur->field(QStringLiteral("SURNOM")).asString();
    try {
        const QList<operations::LigneFeuilleTournee> lignes =
            operations::LignesFeuilleTournee(context().db(), surnom, jour());
        deconnecter();
        auto report = operations::FeuilleTournee(lignes, surnom, jour());
        session::navigation().showReport(*report, this);
    } catch (const std::exception &e) {
        deconnecter();
        platform::ShowWarning(QStringLiteral("erreur: ") + platform::errorText(e));
    }
}
