/*
 * Loads a workbook through orcus into an in-memory document and copies out the first sheet cell by
 * cell. It reads from the first cell to the last used row and column and turns each cell into a
 * QVariant. Cells that are not text, numbers or booleans become null. The number format code of
 * each cell is looked up, and the column widths are read for the same columns.
 */
#include "XlsxReader.h"

#include <QFile>

#include <ixion/address.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>

XlsxSheet ReadXlsxFirstSheet(const QString &path)
{
    namespace ss = orcus::spreadsheet;
    // The grid is sized to the xlsx limits of 1048576 rows by 16384 columns, so every cell of a
    // valid file fits.
    ss::document document{ss::range_size_t{1048576, 16384}};
    ss::import_factory factory{document};
    orcus::orcus_xlsx loader(&factory);
    loader.read_file(QFile::encodeName(path).toStdString());

    XlsxSheet result;
    if (document.get_sheet_count() == 0)
        return result;
    result.name = QString::fromUtf8(document.get_sheet_name(0).data(), qsizetype(document.get_sheet_name(0).size()));
    const ss::sheet *sheet = document.get_sheet(0);
    const ixion::model_context &model = document.get_model_context();
    const ss::styles &styles = document.get_styles();
    const ixion::abs_range_t range = sheet->get_data_range();
    if (!range.valid())
        return result;
    // Rows and columns start at 0 rather than at the range's first cell. Data starting at B2
    // therefore still yields row 0 and column 0 as nulls, and indices match sheet positions.
    for (ss::row_t r = 0; r <= range.last.row; ++r) {
        QVariantList values;
        QStringList formats;
        for (ss::col_t c = 0; c <= range.last.column; ++c) {
            const ixion::abs_address_t at(0, r, c);
            switch (model.get_celltype(at)) {
            case ixion::celltype_t::string: {
                // Text is stored once in the model and reached through an identifier. A null
                // pointer gives an empty QString.
                const std::string *text = model.get_string(model.get_string_identifier(at));
                values << (text ? QString::fromStdString(*text) : QString());
                break;
            }
            case ixion::celltype_t::numeric:
                values << model.get_numeric_value(at);
                break;
            case ixion::celltype_t::boolean:
                values << model.get_boolean_value(at);
                break;
            default:
                values << QVariant();
            }
            QString code;
            // Scans every number format for the one whose identifier matches the cell's; the last
            // match wins, and with none the code stays empty.
            if (const ss::cell_format_t *format = styles.get_cell_format(sheet->get_cell_format(r, c)))
                for (size_t i = 0; i < styles.get_number_format_count(); ++i) {
                    const ss::number_format_t *number = styles.get_number_format(i);
                    if (number && number->identifier == format->number_format) // the format's number is its file id
                        code = QString::fromUtf8(number->format_string.data(), qsizetype(number->format_string.size()));
                }
            formats << code;
        }
        result.rows << values;
        result.formats << formats;
    }
    for (ss::col_t c = 0; c <= range.last.column; ++c)
        result.widths << double(sheet->get_col_width(c, nullptr, nullptr));
    return result;
}
