/*
 * A row of tool buttons that drive a record set. Each click checks enabledInState, runs act, then
 * refreshes every button's enabled state. The record set's state, current-row, row insert and
 * remove, reset and destroyed signals refresh the buttons too. Glyphs are painted in code from the
 * palette and repainted when the palette changes. act asks for confirmation before a delete, lets
 * beforeAction stop the action by throwing Abort, and shows errors through runDataAction.
 */
#include "platform/dataware/DataNavigator.h"

#include "platform/dataware/DataAction.h"
#include "platform/desktop/Messages.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace platform
{

namespace
{

// name becomes the button's object name, hint its tooltip.
struct ButtonText {
    const char *name;
    const char *hint;
};

ButtonText textOf(DataNavigator::Button b)
{
    switch (b) {
    case DataNavigator::First:
        return {"nbFirst", "Premier enregistrement"};
    case DataNavigator::Prior:
        return {"nbPrior", "Enregistrement précédent"};
    case DataNavigator::Next:
        return {"nbNext", "Enregistrement suivant"};
    case DataNavigator::Last:
        return {"nbLast", "Dernier enregistrement"};
    case DataNavigator::Insert:
        return {"nbInsert", "Insérer un enregistrement"};
    case DataNavigator::Delete:
        return {"nbDelete", "Supprimer l'enregistrement"};
    case DataNavigator::Edit:
        return {"nbEdit", "Modifier l'enregistrement"};
    case DataNavigator::Post:
        return {"nbPost", "Valider les modifications"};
    case DataNavigator::Cancel:
        return {"nbCancel", "Annuler les modifications"};
    case DataNavigator::Refresh:
        return {"nbRefresh", "Rafraîchir les données"};
    }
    // Reached only for a value outside the enumerators.
    return {"", ""};
}

// The glyph of a button, drawn in the button text colour of the palette on a 16 by 16 square.
void drawGlyph(QPainter &p, DataNavigator::Button b)
{
    // A triangle 5 wide from y 3 to y 13 with its tip at y 8; left puts the tip at the left edge.
    const auto triangle = [&p](bool left, double x) {
        QPolygonF t;
        if (left)
            t << QPointF(x + 5, 3) << QPointF(x + 5, 13) << QPointF(x, 8);
        else
            t << QPointF(x, 3) << QPointF(x, 13) << QPointF(x + 5, 8);
        p.drawPolygon(t);
    };
    switch (b) {
    case DataNavigator::First:
        // A bar from x 3 to 4.5, then a left-pointing triangle from x 6 to 11.
        p.drawRect(QRectF(3, 3, 1.5, 10));
        triangle(true, 6);
        break;
    case DataNavigator::Prior:
        triangle(true, 5.5);
        break;
    case DataNavigator::Next:
        triangle(false, 5.5);
        break;
    case DataNavigator::Last:
        triangle(false, 5);
        p.drawRect(QRectF(11.5, 3, 1.5, 10));
        break;
    case DataNavigator::Insert:
        p.drawRect(QRectF(7, 3, 2, 10));
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case DataNavigator::Delete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case DataNavigator::Edit: {
        QPolygonF pencil;
        pencil << QPointF(3, 13) << QPointF(4, 10) << QPointF(11, 3) << QPointF(13, 5) << QPointF(6, 12);
        p.drawPolygon(pencil);
        break;
    }
    case DataNavigator::Post: {
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.5, 12.5);
        tick.lineTo(13.5, 4);
        // Stroked with a pen in the brush colour, because glyphIcon paints with no pen.
        p.strokePath(tick, QPen(p.brush().color(), 2.2));
        break;
    }
    case DataNavigator::Cancel:
        p.strokePath(
            [] {
                QPainterPath cross;
                cross.moveTo(4, 4);
                cross.lineTo(12, 12);
                cross.moveTo(12, 4);
                cross.lineTo(4, 12);
                return cross;
            }(),
            QPen(p.brush().color(), 2.2));
        break;
    case DataNavigator::Refresh: {
        QPainterPath arc;
        // The arc starts at the top (90°) and sweeps 270° counter-clockwise to the right side; the
        // arrowhead sits at the top, where the arc starts.
        arc.arcMoveTo(QRectF(3, 3, 10, 10), 90);
        arc.arcTo(QRectF(3, 3, 10, 10), 90, 270);
        p.strokePath(arc, QPen(p.brush().color(), 1.8));
        QPolygonF head;
        head << QPointF(8, 0.5) << QPointF(11.5, 3) << QPointF(8, 5.5);
        p.drawPolygon(head);
        break;
    }
    }
}

QIcon glyphIcon(DataNavigator::Button b, const QPalette &palette)
{
    QIcon icon;
    // One pixmap in the Active button-text colour for the normal mode, one in the Disabled colour,
    // so a disabled button shows a dimmed glyph.
    for (auto [mode, group] : {std::pair{QIcon::Normal, QPalette::Active}, {QIcon::Disabled, QPalette::Disabled}}) {
        // 32×32 pixels at ratio 2 give a 16×16 logical square, matching drawGlyph's coordinates
        // with sharp edges on high-density screens.
        QPixmap pixmap(32, 32);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour = palette.color(group, QPalette::ButtonText);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        drawGlyph(p, b);
        icon.addPixmap(pixmap, mode);
    }
    return icon;
}

} // namespace

QList<DataNavigator::Button> DataNavigator::allButtons()
{
    // This order is the left-to-right order of the buttons.
    return {First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh};
}

DataNavigator::DataNavigator(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (Button b : allButtons()) {
        auto *button = new QToolButton(this);
        const ButtonText text = textOf(b);
        button->setObjectName(text.name);
        button->setToolTip(QString::fromUtf8(text.hint));
        button->setIconSize(QSize(16, 16));
        // Clicking a button does not take keyboard focus from the control being edited.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(25, 25);
        connect(button, &QToolButton::clicked, this, [this, b] { click(b); });
        row->addWidget(button);
        buttons_[b] = button;
    }
    setVisibleButtons(allButtons());
    paintGlyphs();
}

void DataNavigator::paintGlyphs()
{
    for (auto &[b, button] : buttons_)
        button->setIcon(glyphIcon(b, palette()));
}

// The glyphs take the colours of a new style.
void DataNavigator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        paintGlyphs();
}

void DataNavigator::setDataSource(RecordSet *set)
{
    // Earlier connections are dropped first, so a previous record set no longer drives the
    // buttons.
    for (const auto &c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    set_ = set;
    if (set_) {
        for (auto signal : {&RecordSet::stateChanged, &RecordSet::viewReset})
            connections_ << connect(set_, signal, this, &DataNavigator::updateStates);
        connections_ << connect(set_, &RecordSet::currentChanged, this, &DataNavigator::updateStates)
                     << connect(set_, &RecordSet::rowRemoved, this, &DataNavigator::updateStates)
                     << connect(set_, &RecordSet::rowInserted, this, &DataNavigator::updateStates)
                     << connect(set_, &QObject::destroyed, this, &DataNavigator::updateStates);
    }
    // Refreshes at once; with no set every button is disabled.
    updateStates();
}

void DataNavigator::setVisibleButtons(const QList<Button> &buttons)
{
    visible_ = buttons;
    for (auto &[b, button] : buttons_)
        button->setVisible(buttons.contains(b));
}

bool DataNavigator::enabledInState(Button which) const
{
    // With no set, or an inactive one, every button is disabled.
    if (!set_ || !set_->isActive())
        return false;
    const bool editing = set_->isEditing();
    switch (which) {
    case First:
    case Prior:
        // Example: with 5 rows and row 4 current, First and Prior are on and Next and Last are
        // off.
        return set_->currentRow() > 0;
    case Next:
    case Last:
        // A current row of -1 disables Next and Last.
        return set_->currentRow() >= 0 && set_->currentRow() < set_->rowCount() - 1;
    case Insert:
    case Edit:
        return !editing;
    case Delete:
        // Delete is also on for an empty set while a record is being inserted.
        return !set_->isEmpty() || set_->state() == RecordSet::State::Insert;
    case Post:
    case Cancel:
        return editing;
    case Refresh:
        return true;
    }
    return false;
}

void DataNavigator::updateStates()
{
    for (auto &[b, button] : buttons_)
        button->setEnabled(enabledInState(b));
}

void DataNavigator::click(Button which)
{
    // Checked again at click time, so a click on a button with a stale state does nothing.
    if (!enabledInState(which))
        return;
    act(which);
    // Refreshed even when the action failed or was stopped.
    updateStates();
}

void DataNavigator::act(Button which)
{
    RecordSet *set = set_;
    // Refusing the confirmation ends the action before beforeAction runs.
    if (which == Delete && confirmDelete_ && !Confirm(QStringLiteral("Supprimer l'enregistrement ?")))
        return;
    runDataAction([&] {
        if (beforeAction) {
            try {
                // Abort ends the action with no message, and runDataAction then returns true. Any
                // other std::exception from the hook reaches the error box.
                beforeAction(which);
            } catch (const Abort &) {
                return;
            }
        }
        switch (which) {
        case First:
            set->first();
            break;
        case Prior:
            set->prior();
            break;
        case Next:
            set->next();
            break;
        case Last:
            set->last();
            break;
        case Insert:
            // insertAppends_ chooses between append and insert.
            insertAppends_ ? set->append() : set->insert();
            break;
        case Delete:
            set->remove();
            break;
        case Edit:
            set->edit();
            break;
        case Post:
            set->post();
            break;
        case Cancel:
            set->cancel();
            break;
        case Refresh:
            if (onRefresh)
                onRefresh();
            else if (set->checkBrowseMode())
                set->setCurrentRow(set->currentRow());
            break;
        }
    });
}

} // namespace platform
