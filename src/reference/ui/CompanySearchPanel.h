#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
namespace platform
{
class DataGrid;
class RecordSet;
class WindowBinder;
} // namespace platform

// The left of the companies window: the category of the companies listed, the search by name and the short list
// of the companies found.
class CompanySearchPanel : public QWidget
{
    Q_OBJECT
public:
    CompanySearchPanel(const platform::WindowBinder &binder, platform::RecordSet *companies);

    QString category() const;
    // Shows `category` without telling the window.
    void showCategory(const QString &category);
    void clearSearch();

    // The user chose another category; typed in the search box.
    std::function<void()> onCategoryChanged;
    std::function<void(const QString &text)> onSearch;

private:
    // Controls: private; tests and other code find them by object name
    QComboBox *cbTypeComptes;
    QLineEdit *eNomRecherche;
    platform::DataGrid *dbgEntreprises;
};
