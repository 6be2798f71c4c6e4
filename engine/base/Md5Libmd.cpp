// md5Hex through libmd, the twin of Md5OpenSsl.cpp for builds where OpenSSL is too heavy to ship
// (the browser's); DWELL_MD5 picks which of the two is built.
#include "base/Md5.h"

#include <md5.h>
#include <cstdint>

namespace engine {

std::string md5Hex(std::string_view bytes)
{
    char hex[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), hex);
    return hex;
}

}  // namespace engine
