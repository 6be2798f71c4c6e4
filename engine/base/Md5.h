// MD5 digest of bytes, written as 32 lowercase hexadecimal digits, most
// significant digit of each byte first.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string md5Hex(std::string_view bytes);

}  // namespace engine
