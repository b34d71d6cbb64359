/*
 * Defines the report model and turns each object into placed page objects. Page set-up helpers
 * compute paper geometry. Each object's place() appends boxes, texts, lines, images, bar codes or
 * paintings in band coordinates and returns the bottom it reached. Bands own the objects they
 * create, and Report keeps the single bands, master bands, data sources and variables, the last
 * two keyed by lower-cased name. ReportContext resolves fields and bracketed tokens for the page
 * being printed, and raises platform::Error on unknown sources or fields.
 */
#include "platform/report/Report.h"

#include "platform/Error.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/RenderedDocument.h"
#include "platform/report/TextLayout.h"

#include <QRegularExpression>

#include <cmath>

namespace platform::report
{

// ---- Page set-up ----------------------------------------------------------------------------------------

namespace
{

// Shared by the standard factories; margins and copies keep the PageSetup defaults.
PageSetup standard(QPageSize::PageSizeId id, QPageLayout::Orientation orientation)
{
    PageSetup setup;
    setup.size = QPageSize(id);
    setup.orientation = orientation;
    return setup;
}

} // namespace

PageSetup PageSetup::a4(QPageLayout::Orientation orientation)
{
    return standard(QPageSize::A4, orientation);
}

PageSetup PageSetup::a5(QPageLayout::Orientation orientation)
{
    return standard(QPageSize::A5, orientation);
}

PageSetup PageSetup::letter(QPageLayout::Orientation orientation)
{
    return standard(QPageSize::Letter, orientation);
}

PageSetup PageSetup::custom(const QSizeF &millimetres)
{
    PageSetup setup;
    // The paper is described upright; the orientation turns it.
    const bool landscape = millimetres.width() > millimetres.height();
    // ExactMatch keeps the given dimensions instead of snapping to a nearby standard size.
    setup.size = QPageSize(landscape ? millimetres.transposed() : millimetres, QPageSize::Millimeter, QString(),
                           QPageSize::ExactMatch);
    setup.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return setup;
}

QPageLayout PageSetup::pageLayout() const
{
    return QPageLayout(size, orientation, margins, QPageLayout::Millimeter);
}

QSizeF PageSetup::paperSize() const
{
    const QSizeF portrait = size.size(QPageSize::Millimeter);
    // The stored size is first made upright whichever way round it is held, so only `orientation`
    // decides the final direction.
    const QSizeF upright(std::min(portrait.width(), portrait.height()), std::max(portrait.width(), portrait.height()));
    return orientation == QPageLayout::Landscape ? upright.transposed() : upright;
}

QRectF PageSetup::printableRect() const
{
    // A4 portrait with the default 10 mm margins gives the rectangle at (10, 10), 190 × 277.
    return QRectF(QPointF(0, 0), paperSize()).marginsRemoved(margins);
}

// ---- Objects --------------------------------------------------------------------------------------------

void ReportObject::placeBox(const QRectF &rect, std::vector<PlacedObject> &out) const
{
    // An object with neither frame sides nor a valid fill adds no box at all.
    if (frame.sides == NoSide && !fill.isValid())
        return;
    PlacedObject box;
    box.kind = PlacedObject::Box;
    box.rect = rect;
    box.frame = frame;
    box.fill = fill;
    out.push_back(std::move(box));
}

double ReportObject::place(const ReportContext &, std::vector<PlacedObject> &out) const
{
    // The base object prints only its frame and fill, and reports the bottom of its geometry as
    // the height it reached.
    placeBox(geometry, out);
    return geometry.bottom();
}

QFont TextBox::defaultFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    return font;
}

TextBox &TextBox::setFont(const QString &family, double pointSize, bool bold, bool italic, bool underline)
{
    font = QFont(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return *this;
}

namespace
{

double verticalOffset(Qt::Alignment alignment, double space, double used)
{
    // Vertical centring is tested before bottom alignment and wins when both are set. Text taller
    // than the space gets offset 0, so it starts at the top.
    if (alignment & Qt::AlignVCenter)
        return std::max(0.0, (space - used) / 2);
    if (alignment & Qt::AlignBottom)
        return std::max(0.0, space - used);
    return 0;
}

} // namespace

double TextBox::place(const ReportContext &context, std::vector<PlacedObject> &out) const
{
    QRectF box = geometry;
    const QString text = content(context);
    // The padding is taken off both sides, clamped at zero for boxes narrower than twice the
    // padding.
    const double innerWidth = std::max(0.0, box.width() - 2 * padding);
    const double innerHeight = std::max(0.0, box.height() - 2 * padding);
    // The inner height is passed as a limit only when autoShrink is set; otherwise 0 is passed.
    LaidText laid = layOutText(text, font, innerWidth, wordWrap, autoShrink ? innerHeight : 0);
    if (stretch)
        box.setHeight(std::max(box.height(), laid.height() + 2 * padding));
    else if (laid.lineHeight > 0) {
        // Lines beyond the box are cut, but the first line always prints.
        const auto room =
            std::max<qsizetype>(1, static_cast<qsizetype>(std::floor(innerHeight / laid.lineHeight + 1e-6)));
        if (laid.lines.size() > room)
            laid.lines = laid.lines.mid(0, room);
    }
    // The box is added before the text, so the fill is painted under it. An empty text still gets
    // its frame and fill.
    placeBox(box, out);
    if (text.isEmpty())
        return box.bottom();
    const QRectF inner = box.adjusted(padding, padding, -padding, -padding);
    PlacedObject item;
    item.kind = PlacedObject::Text;
    // The text rectangle is only as tall as the laid lines and is moved down here for vertical
    // alignment. Horizontal alignment is applied line by line at painting time.
    item.rect = QRectF(inner.left(), inner.top() + verticalOffset(alignment, inner.height(), laid.height()),
                       inner.width(), laid.height());
    item.lines = laid.lines;
    item.font = laid.font;
    item.colour = colour;
    // Vertical flags are dropped because the offset above already applied them.
    item.alignment = alignment & Qt::AlignHorizontal_Mask;
    item.lineHeight = laid.lineHeight;
    item.ascent = laid.ascent;
    out.push_back(std::move(item));
    return box.bottom();
}

QString TextObject::content(const ReportContext &context) const
{
    return context.expand(text);
}

QString FieldObject::content(const ReportContext &context) const
{
    const QString value = context.display(source, field, format);
    // An empty value stays empty, so the prefix and suffix never print alone.
    return value.isEmpty() ? value : prefix + value + suffix;
}

QString ExpressionObject::content(const ReportContext &context) const
{
    // An unset expression prints nothing.
    return expression ? expression(context) : QString();
}

PictureObject &PictureObject::setField(const QString &sourceName, const QString &fieldName)
{
    source = sourceName;
    field = fieldName;
    return *this;
}

QImage PictureObject::picture(const ReportContext &context) const
{
    // The first source that is set wins: producer, then field bytes, then file, then the fixed
    // image.
    if (producer)
        return producer(context);
    if (!source.isEmpty())
        return QImage::fromData(context.value(source, field).toByteArray());
    if (!file.isEmpty())
        return QImage(file);
    return image;
}

namespace
{

QSizeF naturalSize(const QImage &image)
{
    // An image without a stored resolution is taken as 96 dpi: 960 px gives 960 / (96 / 25.4) =
    // 254 mm.
    const double dotsPerMm = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() / 1000.0 : 96 / 25.4;
    return QSizeF(image.width() / dotsPerMm, image.height() / dotsPerMm);
}

QRectF centred(const QSizeF &size, const QRectF &box)
{
    QRectF rect(QPointF(0, 0), size);
    rect.moveCenter(box.center());
    return rect;
}

QRectF pictureRect(const QImage &image, PictureObject::Mode mode, const QRectF &box)
{
    if (mode == PictureObject::Stretch)
        return box;
    const QSizeF natural = naturalSize(image);
    const bool tooLarge = natural.width() > box.width() || natural.height() > box.height();
    if (mode == PictureObject::Centre && !tooLarge)
        return centred(natural, box);
    // KeepAspect always scales up or down to fit, while Centre reaches this only when the image is
    // too large. A 50 × 20 mm image in a 40 × 40 box becomes 40 × 16, centred.
    return centred(natural.scaled(box.size(), Qt::KeepAspectRatio), box);
}

} // namespace

double PictureObject::place(const ReportContext &context, std::vector<PlacedObject> &out) const
{
    const QImage picture = this->picture(context);
    if (!picture.isNull()) {
        PlacedObject item;
        item.kind = PlacedObject::Image;
        item.rect = pictureRect(picture, mode, geometry);
        item.image = picture;
        out.push_back(std::move(item));
    }
    // Here the box is added after the picture, so the frame is drawn over the image.
    placeBox(geometry, out);
    return geometry.bottom();
}

double LineObject::place(const ReportContext &, std::vector<PlacedObject> &out) const
{
    PlacedObject item;
    item.kind = PlacedObject::Line;
    // The geometry is the normalised rectangle of the two end points, so the bottom returned is
    // the lower end point.
    item.rect = geometry;
    item.from = from;
    item.to = to;
    item.width = width;
    item.colour = colour;
    out.push_back(std::move(item));
    return geometry.bottom();
}

double BarcodeObject::place(const ReportContext &context, std::vector<PlacedObject> &out) const
{
    const QString code = context.expand(text);
    // The code is built after expanding variables and fields; an empty result places no bar code
    // but keeps the frame.
    if (!code.isEmpty()) {
        PlacedObject item;
        item.kind = PlacedObject::Barcode;
        item.rect = geometry;
        item.barcode = std::make_shared<BarcodeShape>(encodeBarcode(symbology, code, showText));
        item.lines = QStringList{code};
        out.push_back(std::move(item));
    }
    placeBox(geometry, out);
    return geometry.bottom();
}

double PaintObject::place(const ReportContext &, std::vector<PlacedObject> &out) const
{
    // An empty painting function places nothing but the frame and fill.
    if (painting) {
        PlacedObject item;
        item.kind = PlacedObject::Paint;
        item.rect = geometry;
        item.painting = painting;
        out.push_back(std::move(item));
    }
    placeBox(geometry, out);
    return geometry.bottom();
}

// ---- Bands ----------------------------------------------------------------------------------------------

TextObject &Band::addText(const QRectF &geometry, const QString &text)
{
    return add<TextObject>(geometry, text);
}

FieldObject &Band::addField(const QRectF &geometry, const QString &source, const QString &field, const QString &format)
{
    return add<FieldObject>(geometry, source, field, format);
}

ExpressionObject &Band::addExpression(const QRectF &geometry, Expression expression)
{
    return add<ExpressionObject>(geometry, std::move(expression));
}

PictureObject &Band::addPicture(const QRectF &geometry)
{
    return add<PictureObject>(geometry);
}

LineObject &Band::addLine(const QPointF &from, const QPointF &to)
{
    return add<LineObject>(from, to);
}

RectObject &Band::addRect(const QRectF &geometry)
{
    return add<RectObject>(geometry);
}

BarcodeObject &Band::addBarcode(const QRectF &geometry, Symbology symbology, const QString &text)
{
    return add<BarcodeObject>(geometry, symbology, text);
}

PaintObject &Band::addPaint(const QRectF &geometry, Painting painting)
{
    return add<PaintObject>(geometry, std::move(painting));
}

ReportObject *Band::find(const QString &objectName) const
{
    // Returns the first object of that name in adding order; later duplicates are not reached.
    for (const auto &object : objects_)
        if (object->name == objectName)
            return object.get();
    return nullptr;
}

Band &DataBand::setGroupHeader(const QString &field, double height)
{
    groupField = field;
    // A second call replaces the previous header band and its objects, and changes the grouping
    // field.
    groupHeader = std::make_unique<Band>(BandKind::GroupHeader, height);
    return *groupHeader;
}

Band &DataBand::setGroupFooter(double height)
{
    groupFooter = std::make_unique<Band>(BandKind::GroupFooter, height);
    return *groupFooter;
}

Band &DataBand::setFooter(double height)
{
    // The closing band after the last record uses the group-footer kind as well.
    footer = std::make_unique<Band>(BandKind::GroupFooter, height);
    return *footer;
}

DataBand &DataBand::addDetail(const QString &detailSource, double height)
{
    // Details are DataBands themselves, so they can carry their own groups, footers and further
    // details.
    details_.push_back(std::make_unique<DataBand>(BandKind::Detail, detailSource, height));
    return *details_.back();
}

ReportObject *DataBand::find(const QString &objectName) const
{
    if (auto *object = Band::find(objectName))
        return object;
    // Search order: own objects, group header, group footer, footer, then details depth-first.
    for (const Band *band : {groupHeader.get(), groupFooter.get(), footer.get()})
        if (auto *object = band ? band->find(objectName) : nullptr)
            return object;
    for (const auto &detail : details_)
        if (auto *object = detail->find(objectName))
            return object;
    return nullptr;
}

// ---- Report ---------------------------------------------------------------------------------------------

Band &Report::setBand(BandKind kind, double height)
{
    // Data bands belong to master bands and their details, so asking for one here raises an error.
    if (kind == BandKind::MasterData || kind == BandKind::Detail || kind == BandKind::GroupHeader ||
        kind == BandKind::GroupFooter)
        throw Error(QStringLiteral("Bande de données : utiliser addMasterBand"));
    auto &band = bands_[kind];
    // Any earlier band of this kind is destroyed, and references to it or its objects become
    // invalid.
    band = std::make_unique<Band>(kind, height);
    return *band;
}

Band *Report::band(BandKind kind) const
{
    const auto it = bands_.find(kind);
    return it == bands_.end() ? nullptr : it->second.get();
}

DataBand &Report::addMasterBand(const QString &source, double height)
{
    masters_.push_back(std::make_unique<DataBand>(BandKind::MasterData, source, height));
    return *masters_.back();
}

void Report::setDataSource(const QString &name, DataSource *source)
{
    // Names are lower-cased, so lookups ignore case. Setting a name again replaces the earlier
    // source.
    sources_.insert(name.toLower(), source);
}

DataSource *Report::dataSource(const QString &name) const
{
    return sources_.value(name.toLower(), nullptr);
}

void Report::adoptDataSource(const QString &name, std::unique_ptr<DataSource> source)
{
    // The pointer is registered before ownership moves; moving the unique_ptr keeps the same
    // address.
    setDataSource(name, source.get());
    owned_.push_back(std::move(source));
}

void Report::setVariable(const QString &name, const QVariant &value)
{
    variables_.insert(name.toLower(), value);
}

QVariant Report::variable(const QString &name) const
{
    return variables_.value(name.toLower());
}

bool Report::hasVariable(const QString &name) const
{
    return variables_.contains(name.toLower());
}

ReportObject *Report::find(const QString &objectName) const
{
    // Single bands are searched in BandKind order, which std::map keeps, before any master band.
    for (const auto &[kind, band] : bands_)
        if (auto *object = band->find(objectName))
            return object;
    for (const auto &master : masters_)
        if (auto *object = master->find(objectName))
            return object;
    return nullptr;
}

bool Report::setObjectVisible(const QString &objectName, bool visible)
{
    bool found = false;
    // Unlike find, this reaches every object of the name, in every band and nested detail.
    auto apply = [&](const Band &band) {
        for (const auto &object : band.objects())
            if (object->name == objectName) {
                object->visible = visible;
                found = true;
            }
    };
    // Held in a std::function so the lambda can call itself for nested details.
    std::function<void(const DataBand &)> applyData = [&](const DataBand &band) {
        apply(band);
        for (const Band *extra : {band.groupHeader.get(), band.groupFooter.get(), band.footer.get()})
            if (extra)
                apply(*extra);
        for (const auto &detail : band.details())
            applyData(*detail);
    };
    for (const auto &[kind, band] : bands_)
        apply(*band);
    for (const auto &master : masters_)
        applyData(*master);
    return found;
}

// ---- Context --------------------------------------------------------------------------------------------

DataSource &ReportContext::sourceOf(const QString &source, const QString &field) const
{
    // The lookup ignores case through Report::dataSource. A missing source and a missing field
    // raise distinct errors.
    DataSource *data = report_.dataSource(source);
    if (!data)
        throw Error(QStringLiteral("Source de données inconnue : %1").arg(source));
    if (!data->hasField(field))
        throw Error(QStringLiteral("Champ inconnu : %1.%2").arg(source, field));
    return *data;
}

QVariant ReportContext::value(const QString &source, const QString &field) const
{
    return sourceOf(source, field).value(field);
}

QString ReportContext::display(const QString &source, const QString &field, const QString &format) const
{
    DataSource &data = sourceOf(source, field);
    // Without a format, the source's own display is used; with one, it is formatted in the
    // report's locale.
    return format.isEmpty() ? data.display(field) : formatValue(data.value(field), format, report_.locale);
}

QString ReportContext::expand(const QString &text) const
{
    // A token is a pair of brackets around at least one non-bracket character; in "[[x]]" only the
    // inner "[x]" matches.
    static const QRegularExpression token(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    QString result;
    qsizetype last = 0;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString name = match.captured(1).trimmed();
        // The replacement starts as the whole token, so an unrecognised name is copied back
        // unchanged.
        QString replacement = match.captured(0);
        // Built-in names come first, so a variable called Page or Date is never reached. Variables
        // come before source.field names.
        if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
            replacement = QString::number(page_);
        else if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
            replacement = QString::number(totalPages_);
        else if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            replacement = formatValue(report_.date, QString(), report_.locale);
        else if (report_.hasVariable(name))
            replacement = formatValue(report_.variable(name), QString(), report_.locale);
        else if (const auto dot = name.indexOf(QLatin1Char('.')); dot > 0 && report_.dataSource(name.left(dot)))
            replacement = display(name.left(dot), name.mid(dot + 1));
        // For "Page [Page]/[TotalPages]" on page 2 of 5, the text before each token and its
        // replacement build "Page 2/5".
        result += text.mid(last, match.capturedStart() - last) + replacement;
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

} // namespace platform::report
