/*
 * Escapes text through libcurl, copying the result before its buffer is freed; a failed escape
 * gives empty text.
 */
#include "network/BackendRequest.h"

#include <curl/curl.h>

std::string BackendRequest::percentEncode(const std::string& text)
{
    if (text.empty()) return "";
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) return "";
    std::string encoded(escaped);
    curl_free(escaped);
    return encoded;
}
