#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "platform/recordset/RecordSet.h"

class QToolButton;

namespace platform
{

// A row of buttons that moves in a record set and edits it; which buttons it shows is chosen per instance,
// and each button is enabled only when its action makes sense in the record set's current state.
class DataNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static QList<Button> allButtons();

    explicit DataNavigator(QWidget *parent = nullptr);

    void setDataSource(RecordSet *set);
    RecordSet *dataSource() const { return set_; }
    void setVisibleButtons(const QList<Button> &buttons);
    QList<Button> visibleButtons() const { return visible_; }
    void setConfirmDelete(bool confirm) { confirmDelete_ = confirm; }
    // Insert appends at the end instead of inserting before the current record.
    void setInsertAppends(bool appends) { insertAppends_ = appends; }

    QToolButton *button(Button which) const { return buttons_.at(which); }
    void click(Button which); // what a click on the button does

    // Reloads the records (a store reads its table again); without it, Refresh only shows them again.
    std::function<void()> onRefresh;
    // Called before the button's own action; throwing platform::Abort stops the action.
    std::function<void(Button)> beforeAction;

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintGlyphs();
    void updateStates();
    void act(Button which);
    bool enabledInState(Button which) const;

    QPointer<RecordSet> set_;
    std::map<Button, QToolButton *> buttons_;
    QList<Button> visible_;
    bool confirmDelete_ = true;
    bool insertAppends_ = false;
    QList<QMetaObject::Connection> connections_;
};

} // namespace platform
