/*
 * Builds the left panel: a category combo filled from CompanyCategories, a name search box, and a
 * read-only, row-selecting grid over the companies store. Changes in the combo and in the box are
 * only passed on through onCategoryChanged and onSearch. What they do is left to whoever sets
 * those callbacks.
 */
#include "reference/ui/CompanySearchPanel.h"

#include "platform/dataware/DataGrid.h"
#include "platform/dataware/WindowBinder.h"
#include "reference/TCompanyStore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

using platform::WindowBinder;

CompanySearchPanel::CompanySearchPanel(const WindowBinder &binder, platform::RecordSet *companies)
{
    cbTypeComptes = WindowBinder::named(new QComboBox, "cbTypeComptes");
    cbTypeComptes->addItems(CompanyCategories());
    cbTypeComptes->setToolTip(QStringLiteral("Choisissez le type de comptes"));
    // Each text change of the combo fires the callback, except those made by showCategory. An
    // unset callback drops the change.
    connect(cbTypeComptes, &QComboBox::currentTextChanged, this, [this] {
        if (onCategoryChanged)
            onCategoryChanged();
    });

    eNomRecherche = WindowBinder::named(new QLineEdit, "eNomRecherche");
    eNomRecherche->setPlaceholderText(QStringLiteral("Recherche de l'entreprise"));
    eNomRecherche->setToolTip(QStringLiteral("marques ici le nom de l'Entreprise"));
    eNomRecherche->setClearButtonEnabled(true);
    // Every keystroke, and the box's clear button, sends the whole current text.
    connect(eNomRecherche, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (onSearch)
            onSearch(text);
    });

    dbgEntreprises = WindowBinder::named(new platform::DataGrid, "dbgEntreprises");
    dbgEntreprises->setColumns({platform::DataColumn("NOM", "Entreprises", 180)});
    dbgEntreprises->setReadOnly(true);
    dbgEntreprises->setRowSelect(true);
    binder.bind(dbgEntreprises, companies);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cbTypeComptes);
    layout->addWidget(eNomRecherche);
    layout->addWidget(dbgEntreprises, 1);
    // The fixed width of 215 keeps the panel from growing with the window.
    setFixedWidth(215);
}

QString CompanySearchPanel::category() const
{
    return cbTypeComptes->currentText();
}

void CompanySearchPanel::showCategory(const QString &category)
{
    // The combo's signals are blocked, so setting the category from code does not call
    // onCategoryChanged back.
    const QSignalBlocker block(cbTypeComptes);
    cbTypeComptes->setCurrentText(category);
}

void CompanySearchPanel::clearSearch()
{
    // This is not blocked: clearing a box that held text emits textChanged, and onSearch gets an
    // empty text.
    eNomRecherche->clear();
}
