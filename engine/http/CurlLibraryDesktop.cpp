/*
 * Opens libcurl at run time and fills one table of its functions for the HTTP code to call
 * through. Whichever of get() and getError() comes first runs open(), once, and both then read
 * what it left: a table pointer on success, or null and a reason. The outcome stands for the life
 * of the process, so a failed opening is not tried again.
 */
#include "http/CurlLibrary.h"

#include <mutex>

#include "base/Log.h"
#include "base/SharedLibrary.h"

namespace engine {

namespace {

std::once_flag opened;
const CurlLibrary* library = nullptr;
std::string openError;

void open()
{
    // Kept for the life of the process: the table points into it.
    static SharedLibrary shared("libcurl.so.4");
    static CurlLibrary calls;
    // Needed only during set-up, so it stays out of the table.
    decltype(&curl_global_init) globalInit = nullptr;
    // The chain stops at the first name that does not resolve, so the error is read before another
    // lookup is tried.
    const bool hasAll =
        shared.resolve("curl_global_init", globalInit) && shared.resolve("curl_easy_init", calls.easyInit) &&
        shared.resolve("curl_easy_setopt", calls.easySetopt) &&
        shared.resolve("curl_easy_perform", calls.easyPerform) &&
        shared.resolve("curl_easy_getinfo", calls.easyGetinfo) &&
        shared.resolve("curl_easy_strerror", calls.easyStrerror) &&
        shared.resolve("curl_easy_cleanup", calls.easyCleanup) &&
        shared.resolve("curl_multi_init", calls.multiInit) &&
        shared.resolve("curl_multi_add_handle", calls.multiAddHandle) &&
        shared.resolve("curl_multi_remove_handle", calls.multiRemoveHandle) &&
        shared.resolve("curl_multi_perform", calls.multiPerform) &&
        shared.resolve("curl_multi_info_read", calls.multiInfoRead) &&
        shared.resolve("curl_multi_poll", calls.multiPoll) &&
        shared.resolve("curl_multi_wakeup", calls.multiWakeup) &&
        shared.resolve("curl_multi_cleanup", calls.multiCleanup);
    if (!hasAll) {
        openError = shared.getError();
    } else if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        openError = "libcurl's global set-up failed";
    } else {
        // Published last, so a caller sees either a complete table with libcurl set up, or null.
        library = &calls;
        return;
    }
    logNotice("dwell: no web requests: %s", openError.c_str());
}

}  // namespace

const CurlLibrary* CurlLibrary::get()
{
    std::call_once(opened, open);
    return library;
}

std::string CurlLibrary::getError()
{
    std::call_once(opened, open);
    return openError;
}

}  // namespace engine
