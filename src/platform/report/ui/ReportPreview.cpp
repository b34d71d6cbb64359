/*
 * A preview window that renders the report once when built and shows it with page thumbnails on
 * the left and a zoomable PageView in a scroll area on the right. page_ is the 1-based current
 * page, pixelsPerMm_ is the scale, and zoomMode_ says whether that scale is fixed or recomputed
 * from the viewport. Navigation, zoom and search all end in applyZoom and updateState, which push
 * the page, scale and highlights to the view and keep the label, the actions and the thumbnail
 * selection in step. Successful printing or PDF export emits documentOutput, while page setup
 * renders again and clears the search. previewReport shows the window modally and blocks until it
 * is destroyed.
 */
#include "platform/report/ui/ReportPreview.h"

#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/ui/PageView.h"

#include <QAction>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace platform::report
{

namespace
{

// At 14 dpi, a page 210 mm wide becomes about 116 px, which fits the 120-px icons.
constexpr double thumbnailDpi = 14;
// Each zoom step multiplies or divides the scale by 1.25.
constexpr double zoomStep = 1.25;
constexpr int pageGap = 16; // pixels around the page in the view

} // namespace

ReportPreview::ReportPreview(Report &report, QWidget *parent)
    : QWidget(parent), report_(report), document_(renderReport(report))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.title.isEmpty() ? QStringLiteral("Aperçu avant impression")
                                          : QStringLiteral("Aperçu avant impression - %1").arg(report.title));
    auto *documentBar = new QToolBar(this);
    documentBar->setObjectName(QStringLiteral("tbDocument"));
    auto *viewBar = new QToolBar(this);
    viewBar->setObjectName(QStringLiteral("tbAffichage"));
    buildDocumentBar(documentBar);
    buildViewBar(viewBar);

    lvPages = new QListWidget(this);
    lvPages->setObjectName(QStringLiteral("lvPages"));
    lvPages->setViewMode(QListView::IconMode);
    lvPages->setFlow(QListView::TopToBottom);
    lvPages->setMovement(QListView::Static);
    lvPages->setIconSize(QSize(120, 120));
    lvPages->setMaximumWidth(170);
    // Rows are 0-based while pages are 1-based. Row -1, reported when the list empties, is
    // ignored.
    connect(lvPages, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            goToPage(row + 1);
    });

    pvPage = new PageView;
    pvPage->setObjectName(QStringLiteral("pvPage"));
    saPage = new QScrollArea(this);
    saPage->setObjectName(QStringLiteral("saPage"));
    saPage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    saPage->setBackgroundRole(QPalette::Dark);
    saPage->setWidget(pvPage);
    saPage->viewport()->installEventFilter(this); // the fitting zooms follow the room the page has

    auto *splitter = new QSplitter(this);
    splitter->addWidget(lvPages);
    splitter->addWidget(saPage);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({160, 740});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(documentBar);
    layout->addWidget(viewBar);
    layout->addWidget(splitter);
    resize(900, 700);

    fillThumbnails();
    // The guard in applyZoom means it does nothing until saPage exists, so it can only run here,
    // at the end of the constructor.
    applyZoom();
}

ReportPreview::~ReportPreview() = default;

QAction *ReportPreview::makeAction(QToolBar *bar, const char *name, const QString &text, void (ReportPreview::*slot)(),
                                   const QKeySequence &shortcut)
{
    auto *action = bar->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, slot);
    QWidget::addAction(action); // shortcuts work without the tool bar having focus
    return action;
}

void ReportPreview::buildDocumentBar(QToolBar *bar)
{
    aImprimer = makeAction(bar, "aImprimer", QStringLiteral("Imprimer"), &ReportPreview::print, QKeySequence::Print);
    aExporterPdf = makeAction(bar, "aExporterPdf", QStringLiteral("Exporter en PDF"), &ReportPreview::exportPdf);
    aMiseEnPage = makeAction(bar, "aMiseEnPage", QStringLiteral("Mise en page"), &ReportPreview::pageSetup);
    bar->addSeparator();
    aPremierePage = makeAction(bar, "aPremierePage", QStringLiteral("Première page"), &ReportPreview::firstPage,
                               Qt::CTRL | Qt::Key_Home);
    aPagePrecedente = makeAction(bar, "aPagePrecedente", QStringLiteral("Page précédente"),
                                 &ReportPreview::previousPage, Qt::Key_PageUp);
    lPage = new QLabel(this);
    lPage->setObjectName(QStringLiteral("lPage"));
    bar->addWidget(lPage);
    aPageSuivante =
        makeAction(bar, "aPageSuivante", QStringLiteral("Page suivante"), &ReportPreview::nextPage, Qt::Key_PageDown);
    aDernierePage = makeAction(bar, "aDernierePage", QStringLiteral("Dernière page"), &ReportPreview::lastPage,
                               Qt::CTRL | Qt::Key_End);
    bar->addSeparator();
    // Close is wired by hand because its slot belongs to QWidget, not to ReportPreview, which
    // makeAction requires.
    aFermer = bar->addAction(QStringLiteral("Fermer"));
    aFermer->setObjectName(QStringLiteral("aFermer"));
    aFermer->setShortcut(Qt::Key_Escape);
    connect(aFermer, &QAction::triggered, this, &QWidget::close);
    QWidget::addAction(aFermer);
}

void ReportPreview::buildViewBar(QToolBar *viewBar)
{
    aPleineLargeur = makeAction(viewBar, "aPleineLargeur", QStringLiteral("Pleine largeur"), &ReportPreview::fitWidth);
    aPageEntiere = makeAction(viewBar, "aPageEntiere", QStringLiteral("Page entière"), &ReportPreview::wholePage);
    aTailleReelle = makeAction(viewBar, "aTailleReelle", QStringLiteral("100 %"), &ReportPreview::actualSize);
    aZoomAvant =
        makeAction(viewBar, "aZoomAvant", QStringLiteral("Zoom avant"), &ReportPreview::zoomIn, QKeySequence::ZoomIn);
    aZoomArriere = makeAction(viewBar, "aZoomArriere", QStringLiteral("Zoom arrière"), &ReportPreview::zoomOut,
                              QKeySequence::ZoomOut);
    viewBar->addSeparator();
    eRechercher = new QLineEdit(this);
    eRechercher->setObjectName(QStringLiteral("eRechercher"));
    eRechercher->setPlaceholderText(QStringLiteral("Rechercher"));
    eRechercher->setMaximumWidth(180);
    viewBar->addWidget(eRechercher);
    connect(eRechercher, &QLineEdit::returnPressed, this, [this] { find(eRechercher->text()); });
    aRechercher = viewBar->addAction(QStringLiteral("Rechercher"));
    aRechercher->setObjectName(QStringLiteral("aRechercher"));
    aRechercher->setShortcut(QKeySequence::FindNext);
    connect(aRechercher, &QAction::triggered, this, [this] { find(eRechercher->text()); });
}

void ReportPreview::fillThumbnails()
{
    // The blocker keeps clearing and refilling the list from firing currentRowChanged and so
    // navigating.
    const QSignalBlocker blocker(lvPages);
    lvPages->clear();
    for (int i = 0; i < pageCount(); ++i)
        lvPages->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(document_.pageImage(i, thumbnailDpi))),
                                             QString::number(i + 1)));
}

double ReportPreview::zoom() const
{
    // The zoom is expressed relative to actual size: at 96 logical dpi, 3.78 px/mm gives 1.0.
    return pixelsPerMm_ * 25.4 / logicalDpiX();
}

void ReportPreview::setZoom(ZoomMode mode, double pixelsPerMm)
{
    zoomMode_ = mode;
    // Fixed scales are kept between 0.2 and 40 pixels per millimetre.
    pixelsPerMm_ = std::clamp(pixelsPerMm, 0.2, 40.0);
    applyZoom();
}

void ReportPreview::fitWidth()
{
    zoomMode_ = ZoomMode::FitWidth;
    applyZoom();
}

void ReportPreview::wholePage()
{
    zoomMode_ = ZoomMode::WholePage;
    applyZoom();
}

void ReportPreview::actualSize()
{
    // Actual size is logical dpi per millimetre, for example 96 / 25.4, about 3.78 px/mm.
    setZoom(ZoomMode::Fixed, logicalDpiX() / 25.4);
}

void ReportPreview::zoomIn()
{
    setZoom(ZoomMode::Fixed, pixelsPerMm_ * zoomStep);
}

void ReportPreview::zoomOut()
{
    setZoom(ZoomMode::Fixed, pixelsPerMm_ / zoomStep);
}

// Recomputes the scale of the fitting modes from the room the scroll area gives, then shows the page.
void ReportPreview::applyZoom()
{
    if (!saPage)
        return;
    if (pageCount() > 0 && zoomMode_ != ZoomMode::Fixed) {
        const QSizeF paper = document_.pages.at(page_ - 1).size;
        // Fit width also subtracts the vertical scroll bar. Example: 740 px of room, less the
        // 16-px gap, leaves 724; less a 16-px scroll bar that is 708, and 708 / 210 mm gives about
        // 3.37 px/mm. Whole page takes the smaller of the width and height ratios.
        const QSize room = saPage->maximumViewportSize() - QSize(pageGap, pageGap);
        const double scrollBar = saPage->verticalScrollBar()->sizeHint().width();
        const double fitted = zoomMode_ == ZoomMode::FitWidth
                                  ? (room.width() - scrollBar) / paper.width()
                                  : std::min(room.width() / paper.width(), room.height() / paper.height());
        // Fitted scales have a floor of 0.2, so a tiny viewport cannot give a zero or negative
        // scale.
        pixelsPerMm_ = std::max(0.2, fitted);
    }
    updateState();
}

void ReportPreview::goToPage(int page)
{
    if (pageCount() == 0)
        return;
    // The page is clamped, so a stale page number after a new layout lands on the last page.
    page_ = std::clamp(page, 1, pageCount());
    applyZoom();
    // Each page change shows the top of the new page.
    saPage->verticalScrollBar()->setValue(0);
}

void ReportPreview::updateState()
{
    pvPage->show(&document_, page_ - 1, pixelsPerMm_);
    lPage->setText(QStringLiteral("Page %1 sur %2").arg(page_).arg(pageCount()));
    aPremierePage->setEnabled(page_ > 1);
    aPagePrecedente->setEnabled(page_ > 1);
    aPageSuivante->setEnabled(page_ < pageCount());
    aDernierePage->setEnabled(page_ < pageCount());
    {
        const QSignalBlocker blocker(lvPages);
        // Blocked so that selecting the thumbnail does not call goToPage again.
        lvPages->setCurrentRow(page_ - 1);
    }
    QList<QRectF> onPage;
    for (const TextMatch &match : std::as_const(matches_))
        if (match.page == page_ - 1)
            onPage.append(match.rect);
    // The current match is highlighted only when it lies on the page being shown.
    const bool current = match_ >= 0 && match_ < matches_.size() && matches_.at(match_).page == page_ - 1;
    pvPage->setHighlights(onPage, current ? matches_.at(match_).rect : QRectF());
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Viewport resizes re-fit the page only in the fitting modes; the event is always passed on.
    if (saPage && watched == saPage->viewport() && event->type() == QEvent::Resize && zoomMode_ != ZoomMode::Fixed)
        applyZoom();
    return QWidget::eventFilter(watched, event);
}

bool ReportPreview::find(const QString &text)
{
    if (text.isEmpty())
        return false;
    // New text runs a new search and resets match_ to -1, so findNext starts at the first match.
    // Repeating the same text moves on to the next match.
    if (text != findText_) {
        findText_ = text;
        matches_ = document_.find(text);
        match_ = -1;
    }
    return findNext();
}

bool ReportPreview::findNext()
{
    if (matches_.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Le texte « %1 » est introuvable.").arg(findText_));
        updateState();
        return false;
    }
    // The index wraps around: after the last match comes the first.
    match_ = (match_ + 1) % matches_.size();
    showMatch();
    return true;
}

void ReportPreview::showMatch()
{
    const TextMatch &match = matches_.at(match_);
    // goToPage refreshes the view itself through applyZoom, so updateState is only needed when the
    // page stays the same.
    if (match.page != page_ - 1)
        goToPage(match.page + 1);
    else
        updateState();
    const QRect area = pvPage->toWidget(match.rect);
    // The match is scrolled into view with a margin of 20 px around it.
    saPage->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + 20, area.height() / 2 + 20);
}

void ReportPreview::printTo(QPrinter &printer)
{
    try {
        // A printer that makes copies itself gets one; otherwise each copy is sent.
        const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
        // Without a selected range, the pages 1 and 0 are passed to printDocument.
        const bool range = printer.printRange() == QPrinter::PageRange;
        printDocument(document_, printer, copies, range ? printer.fromPage() : 1, range ? printer.toPage() : 0);
        Q_EMIT documentOutput();
    } catch (const std::exception &e) {
        // On an error the message is shown and documentOutput is not emitted.
        platform::ShowError(QStringLiteral("erreur ") + errorText(e));
    }
}

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(document_.setup.pageLayout());
    // The report asks for at least one copy.
    printer.setCopyCount(std::max(1, report_.page.copies));
    printer.setDocName(report_.title);
    printer.setFromTo(1, pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}

bool ReportPreview::exportPdfTo(const QString &path)
{
    try {
        // Any exception from writePdf is shown to the user and makes the method return false.
        writePdf(document_, path);
        Q_EMIT documentOutput();
        return true;
    } catch (const std::exception &e) {
        platform::ShowError(errorText(e));
        return false;
    }
}

void ReportPreview::exportPdf()
{
    const QString suggested =
        (report_.title.isEmpty() ? QStringLiteral("document") : report_.title) + QStringLiteral(".pdf");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exporter en PDF"), suggested,
                                                QStringLiteral("Documents PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Example: "rapport" becomes "rapport.pdf", while "A.PDF" is kept as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    exportPdfTo(path);
}

void ReportPreview::applyPageSetup(const PageSetup &setup)
{
    // The previous setup is restored if rendering fails, so report_ still matches the document on
    // screen.
    const PageSetup previous = report_.page;
    report_.page = setup;
    try {
        document_ = renderReport(report_);
    } catch (const std::exception &e) {
        report_.page = previous;
        platform::ShowError(QStringLiteral("erreur ") + errorText(e));
        return;
    }
    // Matches are dropped because their rectangles belong to the old layout.
    matches_.clear();
    findText_.clear();
    match_ = -1;
    fillThumbnails();
    // Staying on the same page number re-clamps it to the new page count and refits the zoom.
    goToPage(page_);
}

void ReportPreview::pageSetup()
{
    // This printer only carries the layout in and out of the dialog.
    QPrinter printer;
    printer.setPageLayout(report_.page.pageLayout());
    QPageSetupDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Mise en page"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout layout = printer.pageLayout();
    // Starting from the current setup keeps every field the dialog does not edit, such as the copy
    // count.
    PageSetup setup = report_.page;
    setup.size = layout.pageSize();
    setup.orientation = layout.orientation();
    setup.margins = layout.margins(QPageLayout::Millimeter);
    applyPageSetup(setup);
}

bool previewReport(Report &report, QWidget *parent, const std::function<void()> &onOutput)
{
    // The window has no parent and deletes itself on close. Its destruction quits the local loop
    // below.
    auto *preview = new ReportPreview(report);
    bool output = false;
    // The lambda captures locals by reference, which is valid only because loop.exec blocks until
    // the preview is destroyed.
    QObject::connect(preview, &ReportPreview::documentOutput, preview, [&output, &onOutput] {
        output = true;
        if (onOutput)
            onOutput();
    });
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::ApplicationModal);
    if (parent)
        preview->setWindowIcon(parent->window()->windowIcon());
    QEventLoop loop;
    QObject::connect(preview, &QObject::destroyed, &loop, &QEventLoop::quit);
    preview->showMaximized();
    loop.exec();
    // True when the document was printed or exported at least once.
    return output;
}

} // namespace platform::report
