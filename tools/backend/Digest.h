// MD5 as 32 lowercase hex digits, the form the game signs its requests with.
#pragma once

#include <string>
#include <string_view>

namespace backend {

std::string md5Hex(std::string_view data);

}  // namespace backend
