#include "host/UrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/Log.h"
#include "http/HttpClient.h"

namespace engine {

std::string UrlOpener::findProgram() const
{
    if (_program.find('/') != std::string::npos) return access(_program.c_str(), X_OK) == 0 ? _program : "";
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= directories.size()) {
        std::size_t next = directories.find(':', at);
        if (next == std::string::npos) next = directories.size();
        std::string directory = directories.substr(at, next - at);
        if (!directory.empty()) {
            std::string candidate = directory + "/" + _program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        at = next + 1;
    }
    return "";
}

bool UrlOpener::open(const std::string& url) const
{
    if (!isWebAddress(url)) {
        log("UrlOpener: not a web address, not opened: %s", HttpClient::redactUrl(url).c_str());
        return false;
    }
    std::string program = findProgram();
    if (program.empty()) {
        logNotice("UrlOpener: %s is not installed; open %s yourself", _program.c_str(),
                  HttpClient::redactUrl(url).c_str());
        return false;
    }
    // Everything the child needs is prepared before fork: after it only
    // async-signal-safe calls are allowed in a threaded process.
    const char* arguments[] = {program.c_str(), url.c_str(), nullptr};
    pid_t child = fork();
    if (child < 0) {
        log("UrlOpener: cannot start %s", program.c_str());
        return false;
    }
    if (child == 0) {
        // The intermediate child exits at once so the launcher is adopted by
        // init and never left as a zombie of the game.
        pid_t launcher = fork();
        if (launcher == 0) {
            execv(arguments[0], const_cast<char* const*>(arguments));
            _exit(127);
        }
        _exit(launcher < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
