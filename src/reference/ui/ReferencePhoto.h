#pragma once

#include <QString>

namespace platform {
class RecordSet;
}

// Asks for a picture file (bmp, png, jpg) and stores its bytes unchanged in a picture field of the current
// record, which is posted. With an empty set nothing happens; a cancelled dialog shows "Chargement de l'image
// abondoné"; an unreadable file or a refused post shows "Impossible de charger l'image: " + why. True when
// the picture was stored.
bool LoadPhotoInto(platform::RecordSet &set, const QString &fieldName);
