#pragma once

#include <QString>

// Keyed hash of a user's password: HMAC-SHA512 with the key "tovek" over the UTF-8 bytes, written as
// 128 upper-case hexadecimal digits. Raises "SHA512 hashing is not available!" when it cannot be computed.
QString HashPassword(const QString &password);
