/*
 * Installs a sink that appends each log line to a file and moves the file aside once it is full.
 * The sink and the LogFile share one state object, which holds the open file and its running size.
 * That state has no lock of its own: it relies on the log calling the sink under the log's lock.
 */
#include "base/LogFile.h"

#include <cerrno>
#include <cstring>

namespace engine {

struct LogFile::State {
    std::string path;
    std::FILE* file = nullptr;
    long bytes = 0;
    bool echoesEverything = false;

    bool open()
    {
        file = std::fopen(path.c_str(), "ae");
        if (!file) return false;
        // Appending keeps what earlier runs wrote, so the count has to start from the existing
        // size.
        std::fseek(file, 0, SEEK_END);
        bytes = std::ftell(file);
        return true;
    }

    // Called under the log's lock.
    void write(LogLevel level, const std::string& line)
    {
        if (echoesEverything || level == LogLevel::notice) std::fprintf(stderr, "%s\n", line.c_str());
        if (!file) return;
        // Checked before the write, so no line is split: at 1048575 bytes a 20-character line
        // still goes in, and the next one starts a new file.
        if (bytes >= maxBytes) {
            std::fclose(file);
            file = nullptr;
            std::rename(path.c_str(), previousPath(path).c_str());
            if (!open()) return;
        }
        std::fprintf(file, "%s\n", line.c_str());
        // Written through at once: the lines before a crash are the ones that matter.
        std::fflush(file);
        bytes += static_cast<long>(line.size()) + 1;
    }
};

LogFile::LogFile(const std::string& path, bool echoesEverything)
{
    auto state = std::make_shared<State>();
    state->path = path;
    state->echoesEverything = echoesEverything;
    if (!state->open()) {
        logNotice("dwell: cannot write the log file %s (%s); its lines go to standard error", path.c_str(),
                  std::strerror(errno));
        return;
    }
    _state = state;
    _previous = setLogSink([state](LogLevel level, const std::string& line) { state->write(level, line); });
}

LogFile::~LogFile()
{
    if (!_state) return;
    setLogSink(std::move(_previous));
    // The sink that held the state is gone; nobody writes any more.
    std::fclose(_state->file);
    _state->file = nullptr;
}

std::string LogFile::previousPath(const std::string& path)
{
    // A path without the suffix keeps its whole name: "trace" gives "trace.1.log".
    const std::string suffix = ".log";
    const bool hasSuffix = path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (hasSuffix ? path.substr(0, path.size() - suffix.size()) : path) + ".1.log";
}

}  // namespace engine
