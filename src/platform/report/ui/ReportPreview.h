#pragma once

#include "platform/report/RenderedDocument.h"
#include "platform/report/Report.h"

#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QScrollArea;
class QToolBar;

namespace platform::report
{

class PageView;

// The print preview of a report: pages with thumbnails, page navigation, zoom (whole width, whole page,
// 100 %), text search with highlight, printing, PDF export and page set-up.
class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, WholePage, Fixed };

    // Lays the report out at once; raises platform::Error when the layout fails. The report must outlive
    // the window (page set-up lays it out again).
    explicit ReportPreview(Report &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const RenderedDocument &document() const { return document_; }
    int pageCount() const { return document_.pageCount(); }
    int currentPage() const { return page_; } // 1-based
    ZoomMode zoomMode() const { return zoomMode_; }
    double zoom() const; // 1.0 = actual size

    void printTo(QPrinter &printer);
    bool exportPdfTo(const QString &path); // false (after a message) when the file cannot be written
    void applyPageSetup(const PageSetup &setup);

public Q_SLOTS:
    void goToPage(int page);
    void firstPage() { goToPage(1); }
    void previousPage() { goToPage(page_ - 1); }
    void nextPage() { goToPage(page_ + 1); }
    void lastPage() { goToPage(pageCount()); }
    void fitWidth();
    void wholePage();
    void actualSize();
    void zoomIn();
    void zoomOut();
    bool find(const QString &text); // the next text object holding the text; false (after a message) when none
    bool findNext();
    void print();     // through the print dialog
    void exportPdf(); // through a file dialog
    void pageSetup(); // through the page set-up dialog

Q_SIGNALS:
    // The document left the preview: printed, or exported to a PDF file.
    void documentOutput();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *makeAction(QToolBar *bar, const char *name, const QString &text, void (ReportPreview::*slot)(),
                        const QKeySequence &shortcut = {});
    void buildDocumentBar(QToolBar *bar);
    void buildViewBar(QToolBar *bar);
    void fillThumbnails();
    void setZoom(ZoomMode mode, double pixelsPerMm);
    void applyZoom();
    void updateState();
    void showMatch();

    Report &report_;
    RenderedDocument document_;
    int page_ = 1;
    ZoomMode zoomMode_ = ZoomMode::FitWidth;
    double pixelsPerMm_ = 3;
    QString findText_;
    QList<TextMatch> matches_;
    int match_ = -1;

    // Controls: private; tests and other code find them by object name
    QAction *aImprimer = nullptr;
    QAction *aExporterPdf = nullptr;
    QAction *aMiseEnPage = nullptr;
    QAction *aPremierePage = nullptr;
    QAction *aPagePrecedente = nullptr;
    QAction *aPageSuivante = nullptr;
    QAction *aDernierePage = nullptr;
    QAction *aPleineLargeur = nullptr;
    QAction *aPageEntiere = nullptr;
    QAction *aTailleReelle = nullptr;
    QAction *aZoomAvant = nullptr;
    QAction *aZoomArriere = nullptr;
    QAction *aRechercher = nullptr;
    QAction *aFermer = nullptr;
    QLineEdit *eRechercher = nullptr;
    QLabel *lPage = nullptr;
    QListWidget *lvPages = nullptr;
    QScrollArea *saPage = nullptr;
    PageView *pvPage = nullptr;
};

// Shows the preview of the report as a modal window and returns when the user closes it: true when the
// document was printed or exported meanwhile. `onOutput` runs at each print or export, as it happens. Raises
// platform::Error when the layout fails.
bool previewReport(Report &report, QWidget *parent = nullptr, const std::function<void()> &onOutput = {});

} // namespace platform::report
