/*
 * Hashes bytes with OpenSSL's one-shot digest call and spells the result as lowercase hex, high
 * nibble first; a failed digest gives empty text instead of 32 digits.
 */
#include "Digest.h"

#include <openssl/evp.h>

namespace backend {

std::string md5Hex(std::string_view data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

}  // namespace backend
