#pragma once

#include <QString>

namespace platform
{
class RecordSet;
}

namespace deliveries
{

// Fills the envelope template with the current record of `order`, saves the copy as the user folder +
// "temp/EnvDLrec" + counter + ".odt" (App().aPrint is incremented first) and opens it with the desktop
// unless `openDocument` is false. Returns the saved path. Throws platform::Error (missing template,
// unwritable folder).
QString PrintEnvelope(const platform::RecordSet &order, bool openDocument = true);

// The same with another template than the one of the application folder.
QString PrintEnvelopeFromTemplate(const platform::RecordSet &order, const QString &templatePath,
                                  bool openDocument = true);

// The envelope template shipped with the program: the application folder (App().adAppli, the program's resource
// folder) + "EnvDL.odt".
QString EnvelopeTemplatePath();

} // namespace deliveries
