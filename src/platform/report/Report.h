#pragma once

#include "platform/pdf/PdfA3.h"
#include "platform/report/DataSource.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;

// A report layout written in code: bands of objects placed in millimetres, filled from data sources and
// variables, laid out into pages by ReportRenderer.
namespace platform::report
{

class Report;
class ReportContext;
struct PlacedObject;

// ---- Page set-up ----------------------------------------------------------------------------------------

struct PageSetup {
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10); // millimetres
    int copies = 1;

    static PageSetup a4(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    static PageSetup a5(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    static PageSetup letter(QPageLayout::Orientation orientation = QPageLayout::Portrait);
    static PageSetup custom(const QSizeF &millimetres); // e.g. 210 × 148.5 for half-A4 labels

    QPageLayout pageLayout() const;
    QSizeF paperSize() const;     // millimetres, oriented
    QRectF printableRect() const; // millimetres from the paper's top-left corner
};

// ---- Objects --------------------------------------------------------------------------------------------

enum FrameSide { NoSide = 0, LeftSide = 1, TopSide = 2, RightSide = 4, BottomSide = 8, AllSides = 15 };

struct Frame {
    int sides = NoSide; // FrameSide flags
    double width = 0.2; // millimetres
    QColor colour = Qt::black;
};

// Anything placed on a band. Geometry is in millimetres from the band's top-left corner (inside the margins).
class ReportObject
{
public:
    explicit ReportObject(const QRectF &geometry) : geometry(geometry) {}
    virtual ~ReportObject() = default;
    ReportObject(const ReportObject &) = delete;
    ReportObject &operator=(const ReportObject &) = delete;

    QString name; // to find the object before a print (Report::find)
    QRectF geometry;
    bool visible = true; // set per print: a hidden object leaves nothing on the page
    Frame frame;
    QColor fill; // invalid: no fill

    // Adds what the object prints to `out`, in band coordinates; returns the bottom of what it printed.
    virtual double place(const ReportContext &context, std::vector<PlacedObject> &out) const;

protected:
    void placeBox(const QRectF &rect, std::vector<PlacedObject> &out) const;
};

// Text drawn in a box: fixed text, a field or a computed value.
class TextBox : public ReportObject
{
public:
    using ReportObject::ReportObject;

    QFont font = defaultFont();
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool autoShrink = false; // reduce the font until the text fits the box
    bool stretch = false;    // let the box grow downwards with the text (the band stretches with it)
    double padding = 0.5;    // millimetres between frame and text

    TextBox &setFont(const QString &family, double pointSize, bool bold = false, bool italic = false,
                     bool underline = false);
    TextBox &setAlignment(Qt::Alignment value)
    {
        alignment = value;
        return *this;
    }

    virtual QString content(const ReportContext &context) const = 0;
    double place(const ReportContext &context, std::vector<PlacedObject> &out) const override;

    static QFont defaultFont(); // DejaVu Sans 10
};

// Fixed text with variables: "[Page]", "[TotalPages]", "[Date]", a named variable "[TITRE]" or a field
// "[orders.S_ID]" (source.field). An unknown name stays as it is.
class TextObject : public TextBox
{
public:
    TextObject(const QRectF &geometry, QString text) : TextBox(geometry), text(std::move(text)) {}
    QString text;
    QString content(const ReportContext &context) const override;
};

// A field of a data source, shown by a display format (see DisplayFormat.h) or by the source's own one.
class FieldObject : public TextBox
{
public:
    FieldObject(const QRectF &geometry, QString source, QString field, QString format = {})
        : TextBox(geometry), source(std::move(source)), field(std::move(field)), format(std::move(format))
    {
    }
    QString source;
    QString field;
    QString format;
    QString prefix; // printed before and after a value that is not empty
    QString suffix;
    QString content(const ReportContext &context) const override;
};

using Expression = std::function<QString(const ReportContext &)>;

// Text computed by the layout's own code.
class ExpressionObject : public TextBox
{
public:
    ExpressionObject(const QRectF &geometry, Expression expression)
        : TextBox(geometry), expression(std::move(expression))
    {
    }
    Expression expression;
    QString content(const ReportContext &context) const override;
};

// A picture: a fixed image, a file, the bytes of a field or a computed image.
class PictureObject : public ReportObject
{
public:
    enum Mode { Stretch, KeepAspect, Centre };
    using ReportObject::ReportObject;

    Mode mode = KeepAspect; // KeepAspect fits the box and centres; Centre keeps the natural size
    QImage image;
    QString file;
    QString source;
    QString field;
    std::function<QImage(const ReportContext &)> producer;

    PictureObject &setImage(const QImage &value)
    {
        image = value;
        return *this;
    }
    PictureObject &setFile(const QString &path)
    {
        file = path;
        return *this;
    }
    PictureObject &setField(const QString &sourceName, const QString &fieldName);

    QImage picture(const ReportContext &context) const;
    double place(const ReportContext &context, std::vector<PlacedObject> &out) const override;
};

class LineObject : public ReportObject
{
public:
    LineObject(const QPointF &from, const QPointF &to) : ReportObject(QRectF(from, to).normalized()), from(from), to(to)
    {
    }
    QPointF from;
    QPointF to;
    double width = 0.2; // millimetres
    QColor colour = Qt::black;
    double place(const ReportContext &context, std::vector<PlacedObject> &out) const override;
};

// A rectangle: a frame on every side (width and colour in `frame`) and an optional fill.
class RectObject : public ReportObject
{
public:
    explicit RectObject(const QRectF &geometry) : ReportObject(geometry) { frame.sides = AllSides; }
};

enum class Symbology { Code93Extended, Code39Extended };

// A bar code of the text (with variables and fields as TextObject); an empty text prints no code.
class BarcodeObject : public ReportObject
{
public:
    BarcodeObject(const QRectF &geometry, Symbology symbology, QString text)
        : ReportObject(geometry), symbology(symbology), text(std::move(text))
    {
    }
    Symbology symbology;
    QString text;
    bool showText = true; // the encoded text printed under the bars
    double place(const ReportContext &context, std::vector<PlacedObject> &out) const override;
};

// Free drawing at print time (a chart): the painter is set so that one unit is one millimetre and (0, 0) is
// the object's top-left corner.
using Painting = std::function<void(QPainter &, const QSizeF &millimetres)>;

class PaintObject : public ReportObject
{
public:
    PaintObject(const QRectF &geometry, Painting painting) : ReportObject(geometry), painting(std::move(painting)) {}
    Painting painting;
    double place(const ReportContext &context, std::vector<PlacedObject> &out) const override;
};

// ---- Bands ----------------------------------------------------------------------------------------------

enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    MasterData,
    Detail,
    GroupFooter,
    ColumnFooter,
    PageFooter,
    ReportSummary
};

class Band
{
public:
    Band(BandKind kind, double height) : kind(kind), height(height) {}
    virtual ~Band() = default;
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind;
    double height; // millimetres
    QString name;
    bool visible = true;
    bool printOnFirstPage = true; // page header and page footer
    bool printOnLastPage = true;  // page footer
    bool stretch = false;         // grow with stretching text objects
    bool startNewPage = false;    // begin a new page before this band (but at the top of a page)
    // Called before each print of the band: set visibility, texts, variables from the current record.
    std::function<void(Band &, const ReportContext &)> beforePrint;

    template <class T, class... Args> T &add(Args &&...args)
    {
        objects_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return static_cast<T &>(*objects_.back());
    }
    TextObject &addText(const QRectF &geometry, const QString &text);
    FieldObject &addField(const QRectF &geometry, const QString &source, const QString &field,
                          const QString &format = {});
    ExpressionObject &addExpression(const QRectF &geometry, Expression expression);
    PictureObject &addPicture(const QRectF &geometry);
    LineObject &addLine(const QPointF &from, const QPointF &to);
    RectObject &addRect(const QRectF &geometry);
    BarcodeObject &addBarcode(const QRectF &geometry, Symbology symbology, const QString &text);
    PaintObject &addPaint(const QRectF &geometry, Painting painting);

    const std::vector<std::unique_ptr<ReportObject>> &objects() const { return objects_; }
    virtual ReportObject *find(const QString &objectName) const;

private:
    std::vector<std::unique_ptr<ReportObject>> objects_;
};

// One band per record of a data source, with an optional group on a field's value and detail bands that
// run through their own sources for each record (sub-reports).
class DataBand : public Band
{
public:
    DataBand(BandKind kind, QString source, double height) : Band(kind, height), source(std::move(source)) {}

    QString source;
    QString groupField;
    std::unique_ptr<Band> groupHeader;
    std::unique_ptr<Band> groupFooter;
    std::unique_ptr<Band> footer; // after the last record of this band's source
    // Called before the detail source is read for a record of the master: position or filter it.
    std::function<void(DataSource &, const ReportContext &)> prepare;

    Band &setGroupHeader(const QString &field, double height);
    Band &setGroupFooter(double height);
    Band &setFooter(double height);
    DataBand &addDetail(const QString &detailSource, double height);
    const std::vector<std::unique_ptr<DataBand>> &details() const { return details_; }

    ReportObject *find(const QString &objectName) const override;

private:
    std::vector<std::unique_ptr<DataBand>> details_;
};

// ---- Report ---------------------------------------------------------------------------------------------

class Report
{
public:
    Report() = default;
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString title; // the document's title (preview caption, PDF title)
    PageSetup page;
    QDate date = QDate::currentDate(); // "[Date]"
    QLocale locale = QLocale(QLocale::French, QLocale::France);
    // Called before each layout pass (1: counting the pages, 2: printing): reset running totals here.
    std::function<void(int pass)> beforePass;
    // When set, a PDF of this report is a PDF/A-3b file carrying what the function gives (asked at each export);
    // the function raises platform::Error to refuse the export. Unset: a plain PDF.
    std::function<pdf::PdfA3Content()> pdfA3;

    // The single bands: report title, page header, column header, column footer, page footer, summary.
    Band &setBand(BandKind kind, double height);
    Band *band(BandKind kind) const;
    // Master bands print in the order they were added, each over its own source.
    DataBand &addMasterBand(const QString &source, double height);
    const std::vector<std::unique_ptr<DataBand>> &masterBands() const { return masters_; }

    // Data sources by the name the objects use; the report does not own them.
    void setDataSource(const QString &name, DataSource *source);
    DataSource *dataSource(const QString &name) const; // nullptr when unknown
    // A source the report keeps for its lifetime (fixed data).
    void adoptDataSource(const QString &name, std::unique_ptr<DataSource> source);

    void setVariable(const QString &name, const QVariant &value);
    QVariant variable(const QString &name) const;
    bool hasVariable(const QString &name) const;
    void clearVariables() { variables_.clear(); }

    ReportObject *find(const QString &objectName) const; // first object of that name, nullptr when none
    template <class T> T *find(const QString &objectName) const { return dynamic_cast<T *>(find(objectName)); }
    // Shows or hides every object of that name; returns whether one was found.
    bool setObjectVisible(const QString &objectName, bool visible);

private:
    std::map<BandKind, std::unique_ptr<Band>> bands_;
    std::vector<std::unique_ptr<DataBand>> masters_;
    QHash<QString, DataSource *> sources_;
    std::vector<std::unique_ptr<DataSource>> owned_;
    QHash<QString, QVariant> variables_;
};

// What objects and expressions see while a band is printed.
class ReportContext
{
public:
    ReportContext(const Report &report, int page, int totalPages)
        : report_(report), page_(page), totalPages_(totalPages)
    {
    }

    const Report &report() const { return report_; }
    int page() const { return page_; }             // 1-based, restarts with each copy
    int totalPages() const { return totalPages_; } // 0 while the first pass counts the pages
    QDate date() const { return report_.date; }

    QVariant value(const QString &source, const QString &field) const; // raises on unknown names
    QString display(const QString &source, const QString &field, const QString &format = {}) const;
    QVariant variable(const QString &name) const { return report_.variable(name); }
    // Replaces "[Page]", "[TotalPages]", "[Date]", "[variable]" and "[source.field]" in the text.
    QString expand(const QString &text) const;

private:
    DataSource &sourceOf(const QString &source, const QString &field) const;

    const Report &report_;
    int page_;
    int totalPages_;
};

} // namespace platform::report
