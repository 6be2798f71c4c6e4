// UrlOpener: hands a web address to the desktop's browser launcher
// (xdg-open by default) as a single argument of a new process, never through
// a shell, so nothing in the address is interpreted. Only http and https
// addresses are opened.
#pragma once

#include <string>

namespace engine {

class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open") : _program(std::move(program)) {}

    // The launcher: a name looked up on PATH, or a path.
    void setProgram(std::string program) { _program = std::move(program); }
    const std::string& getProgram() const { return _program; }

    // True when the launcher was started; it runs on without being waited for.
    bool open(const std::string& url) const;

    static bool isWebAddress(const std::string& url);

private:
    std::string findProgram() const;

    std::string _program;
};

}  // namespace engine
