/*
 * Lays a report out into pages with a private Pass class that walks the bands from top to bottom,
 * keeping a vertical cursor y_ on the current page. run opens the first page, then places the
 * title band, each master data band with its records, group bands and details, then the summary,
 * and finally closes the last page. flow places a band in the page body and breaks the page first
 * when the band would pass the footer limit. put places a band at the cursor without checking for
 * room. renderReport runs two passes: the first uses a total of zero to count the pages, and the
 * second prints with that count known.
 */
#include "platform/report/ReportRenderer.h"

#include "platform/Error.h"

namespace platform::report
{

namespace
{

// Tolerance for comparing positions, so that rounding in accumulated heights neither forces a page
// break nor lets one happen at the very top of an empty body.
constexpr double epsilon = 1e-6;

// One pass over the report: places the bands page after page.
class Pass
{
public:
    Pass(Report &report, int totalPages) : report_(report), totalPages_(totalPages), area_(report.page.printableRect())
    {
        document_.title = report.title;
        document_.setup = report.page;
        document_.pdfA3 = report.pdfA3;
    }

    RenderedDocument run()
    {
        // The hook receives 1 in the counting pass, where totalPages_ is zero, and 2 in the
        // printing pass.
        if (report_.beforePass)
            report_.beforePass(totalPages_ == 0 ? 1 : 2);
        openPage();
        placeSingle(BandKind::ReportTitle);
        for (const auto &master : report_.masterBands())
            runData(*master);
        placeSingle(BandKind::ReportSummary);
        // Passing true means printOnLastPage is checked for the footer only on this final page.
        closePage(true);
        return std::move(document_);
    }

private:
    // Gives a 1-based page number, because it counts the pages opened so far; after the first
    // openPage it is 1.
    int page() const { return static_cast<int>(document_.pages.size()); }
    ReportContext context() const { return ReportContext(report_, page(), totalPages_); }

    // A null band never prints. A band on page 1 prints only with printOnFirstPage, and a band on
    // the last page only with printOnLastPage.
    static bool printsOn(const Band *band, int page, bool last)
    {
        return band && band->visible && (page > 1 || band->printOnFirstPage) && (!last || band->printOnLastPage);
    }

    // Example: with a printable bottom of 287 and a 10-high footer, the body ends at 277.
    // printOnLastPage is not considered here, since the last page is not known while flowing.
    double footerTop() const
    {
        const Band *footer = report_.band(BandKind::PageFooter);
        return area_.bottom() -
               (footer && footer->visible && (page() > 1 || footer->printOnFirstPage) ? footer->height : 0);
    }

    // Data bands also leave room for the column footer, which breakPage places without a fit
    // check. Example: with footerTop at 277 and an 8-high column footer, the limit is 269 for data
    // bands and 277 for other bands.
    double limit(bool dataBand) const
    {
        const Band *columnFooter = report_.band(BandKind::ColumnFooter);
        const bool reserve = dataBand && columnFooter && columnFooter->visible;
        return footerTop() - (reserve ? columnFooter->height : 0);
    }

    void openPage()
    {
        document_.pages.push_back(RenderedPage{report_.page.paperSize(), {}});
        y_ = area_.top();
        Band *header = report_.band(BandKind::PageHeader);
        if (header && header->visible && (page() > 1 || header->printOnFirstPage))
            put(*header);
        // While a data band is running, every new page repeats the column header below the page
        // header.
        if (inData_)
            placeSingle(BandKind::ColumnHeader);
        // flow refuses to break a page while y_ is still at bodyTop_, so a band taller than the
        // body is placed as is instead of breaking page after page.
        bodyTop_ = y_;
    }

    void closePage(bool last)
    {
        Band *footer = report_.band(BandKind::PageFooter);
        if (!printsOn(footer, page(), last))
            return;
        // The footer is anchored to the bottom of the printable area, whatever the cursor position
        // is.
        y_ = area_.bottom() - footer->height;
        put(*footer);
    }

    void breakPage()
    {
        if (inData_)
            placeSingle(BandKind::ColumnFooter, false);
        closePage(false);
        openPage();
    }

    // Places the band's objects at the current position; returns the placed height.
    std::vector<PlacedObject> layOut(const Band &band, double &height) const
    {
        std::vector<PlacedObject> items;
        const ReportContext ctx = context();
        // The band never gets shorter than its declared height. With stretch it grows to the
        // lowest object bottom: a 10-high band whose object ends at 14 becomes 14 high. Items are
        // relative to the band's origin until commit moves them.
        height = band.height;
        for (const auto &object : band.objects()) {
            if (!object->visible)
                continue;
            const double bottom = object->place(ctx, items);
            if (band.stretch)
                height = std::max(height, bottom);
        }
        return items;
    }

    void put(Band &band)
    {
        // beforePrint runs before the visibility test, so the handler can hide the band for this
        // one print.
        if (band.beforePrint)
            band.beforePrint(band, context());
        if (!band.visible)
            return;
        double height = 0;
        std::vector<PlacedObject> items = layOut(band, height);
        commit(items, height);
    }

    void commit(std::vector<PlacedObject> &items, double height)
    {
        auto &page = document_.pages.back().objects;
        for (PlacedObject &item : items) {
            // Objects are moved from band coordinates to page coordinates by the left edge of the
            // area and the cursor.
            item.translate(QPointF(area_.left(), y_));
            page.push_back(std::move(item));
        }
        y_ += height;
    }

    // Places a band in the flow, breaking the page first when it does not fit.
    void flow(Band &band, bool dataBand = true)
    {
        if (band.beforePrint)
            band.beforePrint(band, context());
        if (!band.visible)
            return;
        // startNewPage breaks only when the body already holds something, so a band at the top of
        // a fresh page does not leave a blank page behind.
        if (band.startNewPage && y_ > bodyTop_ + epsilon)
            breakPage();
        double height = 0;
        std::vector<PlacedObject> items = layOut(band, height);
        // Example: with y_ at 260, a 15-high band and a limit of 269, the sum 275 passes the
        // limit, so the page breaks when the body is not empty.
        if (y_ + height > limit(dataBand) + epsilon && y_ > bodyTop_ + epsilon) {
            breakPage();
            items = layOut(band, height); // again, with the new page's number
        }
        commit(items, height);
    }

    // A missing band is skipped. When breakWhenFull is set, flow is used with no column-footer
    // reservation; otherwise put places the band at the cursor.
    void placeSingle(BandKind kind, bool breakWhenFull = true)
    {
        Band *band = report_.band(kind);
        if (!band)
            return;
        if (breakWhenFull)
            flow(*band, false);
        else
            put(*band);
    }

    DataSource &sourceOf(const DataBand &band) const
    {
        DataSource *source = report_.dataSource(band.source);
        if (!source)
            throw Error(QStringLiteral("Source de données inconnue : %1").arg(band.source));
        return *source;
    }

    void runData(DataBand &band)
    {
        DataSource &source = sourceOf(band);
        if (band.prepare)
            band.prepare(source, context());
        // Only the outermost data band prints the column header and footer. Detail bands run
        // through runRecords find inData_ already set.
        const bool outer = !inData_;
        if (outer) {
            inData_ = true;
            placeSingle(BandKind::ColumnHeader);
        }
        runRecords(band, source);
        if (band.footer)
            flow(*band.footer);
        if (outer) {
            placeSingle(BandKind::ColumnFooter, false);
            inData_ = false;
        }
    }

    void runRecords(DataBand &band, DataSource &source)
    {
        // The group value is read from the current record. A header prints on the first record and
        // whenever the value changes, and the previous group's footer prints just before the new
        // header. Example: values A, A, B give header A, record, record, footer, header B, record,
        // footer.
        QVariant group;
        bool first = true;
        for (source.first(); !source.eof(); source.next()) {
            // Grouping needs both a group header and a field name. If there is only a group
            // footer, it prints just once, after the last record.
            if (band.groupHeader && !band.groupField.isEmpty()) {
                const QVariant value = context().value(band.source, band.groupField);
                if (first || value != group) {
                    if (!first && band.groupFooter)
                        flow(*band.groupFooter);
                    flow(*band.groupHeader);
                    group = value;
                }
            }
            flow(band);
            // After each master record, its detail bands run recursively, each over its own data
            // source.
            for (const auto &detail : band.details())
                runData(*detail);
            first = false;
        }
        // An empty source prints no group footer, because first is still true.
        if (!first && band.groupFooter)
            flow(*band.groupFooter);
    }

    Report &report_;
    int totalPages_;
    QRectF area_;
    RenderedDocument document_;
    // The cursor, measured from the top of the current page, in the same units as the printable
    // rect.
    double y_ = 0;
    // The top of the body, just below the page and column headers of the current page.
    double bodyTop_ = 0;
    // True while a data band, including its nested details, is being placed.
    bool inData_ = false;
};

} // namespace

RenderedDocument renderReport(Report &report)
{
    // Only the page count of the first pass is kept. The second pass reads every data source again
    // from its first record.
    const int total = Pass(report, 0).run().pageCount();
    return Pass(report, total).run();
}

} // namespace platform::report
