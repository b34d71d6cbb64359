#pragma once

#include <QObject>

namespace fb
{
class Database;
}
namespace platform
{
class DBComboBox;
class RecordSet;
} // namespace platform

// Keeps a town list of the companies window filled while it has the focus: the towns the postal-code table gives
// for the current company's postal code and country; the list empties when the focus leaves, the text chosen or
// typed staying. The list's own pop-up taking the focus for a moment changes nothing.
class CompanyCityList : public QObject
{
    Q_OBJECT
public:
    CompanyCityList(platform::DBComboBox *box, const platform::RecordSet *company, fb::Database *db);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    void clear();

    platform::DBComboBox *box_;
    const platform::RecordSet *company_;
    fb::Database *db_;
};
