// md5Hex through OpenSSL, on the desktop; Md5Libmd.cpp is its twin for the browser build.
#include "base/Md5.h"

#include <openssl/evp.h>

#include "base/Log.h"

namespace engine {

std::string md5Hex(std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) {
        log("md5Hex: OpenSSL could not compute the digest of %zu bytes", bytes.size());
        return {};
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace engine
