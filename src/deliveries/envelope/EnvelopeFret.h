#pragma once

#include <QString>

struct AppValues;
namespace platform
{
class RecordSet;
}

namespace deliveries
{

// Fills the envelope template with the current record of `order`, saves the copy as the user folder of `values`
// + "temp/EnvDLrec" + counter + ".odt" (the print counter `values.aPrint` is incremented first) and opens it with
// the desktop unless `openDocument` is false. Returns the saved path. Throws platform::Error (missing template,
// unwritable folder).
QString PrintEnvelope(const platform::RecordSet &order, AppValues &values, bool openDocument = true);

// The same with another template than the one of the application folder.
QString PrintEnvelopeFromTemplate(const platform::RecordSet &order, const QString &templatePath, AppValues &values,
                                  bool openDocument = true);

// The envelope template shipped with the program: the application folder (`values.adAppli`, the program's
// resource folder when empty) + "EnvDL.odt".
QString EnvelopeTemplatePath(const AppValues &values);

} // namespace deliveries
