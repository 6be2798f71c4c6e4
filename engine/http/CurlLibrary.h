// CurlLibrary: the libcurl calls the desktop's transfers make, from libcurl
// opened on the first request (SharedLibrary) rather than linked: libcurl
// brings some thirty libraries (TLS, Kerberos, LDAP, SSH) and a global
// set-up, which cost every start although most runs make no request before
// the first screen, and many make none at all. The table is made once and
// lives as long as the process.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

struct CurlLibrary {
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;

    // libcurl opened and its global set-up done, the first call on any thread
    // doing both (callers may race); null when it cannot be opened, which the
    // log says once and getError() says too.
    static const CurlLibrary* get();
    static std::string getError();
};

}  // namespace engine
