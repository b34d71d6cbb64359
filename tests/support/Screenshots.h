#pragma once

#include <QString>

class QWidget;

// Saves a picture of a window as <name>.png into the folder that CADRELLE_SHOTS names; does nothing otherwise, so
// that ordinary test runs write no pictures. False when the picture could not be written.
bool SaveScreenshot(QWidget &window, const QString &name);
