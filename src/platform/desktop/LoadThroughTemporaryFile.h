#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// Writes a document's bytes to a file named after it in the user's temporary folder, lets `load` read it and
// removes the file again, whatever happens. Nothing is done for an empty document.
void LoadThroughTemporaryFile(const QByteArray &bytes, const QString &fileName,
                              const std::function<void(const QString &path)> &load);

} // namespace platform
