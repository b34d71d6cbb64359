#pragma once

#include "printing/TdmPrint.h"

#include <QRectF>
#include <QString>

namespace platform::report {
class Band;
class Report;
class TextObject;
} // namespace platform::report

// The layouts of the print module, one file each. They read the sources named in TdmPrint.h.
namespace printing {

void LayoutMessagerie(platform::report::Report &report, bool showPrices);
void LayoutOrdreFret(platform::report::Report &report, bool letterhead);
void LayoutEuropalettes(platform::report::Report &report);
void LayoutEtiquette(platform::report::Report &report, bool a4);

enum class CmrSender { Pickup, Client };
void LayoutCMR(platform::report::Report &report, CmrSender sender, bool partnerFormat, const CmrOptions &options);

// Small shared pieces.
platform::report::TextObject &AddText(platform::report::Band &band, const QRectF &rect, const QString &text,
                                      double points = 9, bool bold = false);
// Lines that are not empty after expansion, joined by `separator`.
QString JoinFilled(const QStringList &parts, const QString &separator = QStringLiteral("\n"));

} // namespace printing
