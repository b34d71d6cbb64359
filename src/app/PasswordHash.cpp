/*
 * Computes an HMAC-SHA512 of the password's UTF-8 bytes through OpenSSL and returns the digest as
 * upper-case hexadecimal.
 */
#include "app/PasswordHash.h"

#include "platform/Error.h"

#include <QByteArray>
#include <openssl/evp.h>
#include <openssl/hmac.h>

QString HashPassword(const QString &password)
{
    static const QByteArray key("tovek");
    const QByteArray data = password.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD *md = EVP_sha512();
    // A missing algorithm, a failed HMAC or a digest that is not 64 bytes all raise
    // platform::Error.
    if (!md || !HMAC(md, key.constData(), key.size(), reinterpret_cast<const unsigned char *>(data.constData()),
                     static_cast<size_t>(data.size()), digest, &length) ||
        length != 64)
        throw platform::Error("SHA512 hashing is not available!");
    // The 64 bytes become 128 hexadecimal digits.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex().toUpper());
}
