/*
 * Turns asset names into paths and moves whole files in and out with plain system calls. Loading
 * by name resolves the name through the search paths and then shares one read loop with the
 * by-path readers; errors come back as errno values or as a log line with an empty result. Saving
 * goes the other way: a temporary file is written and synced, renamed over the target, and the
 * directory is synced last. The data directory is worked out on first request and cached in the
 * singleton, while the configuration directory is worked out afresh on each call unless one was
 * set.
 */
#include "base/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/Log.h"

namespace engine {

namespace {
// An empty path stays empty: turning it into "/" would make "no directory known" mean the root
// directory.
std::string withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

// stat follows symbolic links, so a link to a regular file counts, while a directory or a dangling
// link does not.
bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Bytes is std::string or a byte vector; the loop needs only clear, resize, data and size. Returns
// 0 or an errno value.
template <class Bytes>
int readWholeFile(const std::string& path, Bytes& out)
{
    out.clear();
    // Non-blocking, so that a FIFO or a device named where a file should be
    // cannot hold the main thread before the check below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat info {};
    int error = 0;
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced in between.
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
    } else {
        // Read straight into the result (a font is megabytes): sized as the
        // file is, grown should it have grown meanwhile.
        out.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t filled = 0;
        for (;;) {
            if (filled == out.size()) out.resize(out.size() * 2);
            const ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
            if (n == 0) break;
            if (n < 0) {
                // A signal interrupted the call before any data arrived; the same read is tried
                // again.
                if (errno == EINTR) continue;
                error = errno;
                break;
            }
            filled += static_cast<std::size_t>(n);
        }
        // Cuts off the unused tail, which resize had filled with zeros.
        out.resize(filled);
    }
    ::close(fd);
    // A read that fails halfway must not pass for a short file, so the part already read is
    // dropped.
    if (error != 0) out.clear();
    return error;
}

// write may accept fewer bytes than asked for, so the loop goes on from where the last call
// stopped. On false, errno still holds the reason, which writeTemporaryFile relies on.
bool writeAll(int fd, const std::string& data)
{
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

namespace {
FileUtils* instance = nullptr;
}  // namespace

FileUtils* FileUtils::getInstance()
{
    if (!instance) instance = new FileUtils();
    return instance;
}

void FileUtils::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

void FileUtils::addSearchPath(const std::string& path)
{
    if (!path.empty()) _searchPaths.push_back(withTrailingSlash(path));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    _searchPaths.clear();
    // Going through addSearchPath gives each entry its slash and drops empty ones.
    for (const auto& path : paths) addSearchPath(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    // With the paths "mod/" and "base/", the name "a.png" is tried as "mod/a.png" and then
    // "base/a.png"; a directory of that name is passed over and the search goes on.
    for (const auto& dir : _searchPaths) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

// A file that is really empty gives the same result as a missing one; only the log line tells them
// apart.
template <class Bytes>
Bytes FileUtils::readNamedFile(const std::string& name) const
{
    Bytes content;
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log("FileUtils: %s not found in the search paths", name.c_str());
    } else if (const int error = readWholeFile(path, content); error != 0) {
        log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(error));
    }
    return content;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    return readNamedFile<std::string>(name);
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const
{
    return readNamedFile<std::vector<std::uint8_t>>(name);
}

int FileUtils::readFileAtPath(const std::string& path, std::string& out)
{
    return readWholeFile(path, out);
}

int FileUtils::readFileAtPath(const std::string& path, std::vector<std::uint8_t>& out)
{
    return readWholeFile(path, out);
}

std::string FileUtils::findDefaultWritablePath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, since the data would otherwise land wherever the process was
    // started.
    if (xdg && xdg[0] == '/') return withTrailingSlash(xdg) + "dwell/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withTrailingSlash(home) + ".local/share/dwell/";
    return {};
}

// A shared, guessable place such as /tmp/dwell would let another user of the
// machine read the save or plant files in it: the stand-in is made by mkdtemp.
std::string FileUtils::makePrivateWritablePath()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    std::string pattern = withTrailingSlash(error ? "/tmp" : temporary.string()) + "dwell-XXXXXX";
    // mkdtemp replaces the six X characters in place, so from here on pattern holds the real
    // directory name.
    if (!::mkdtemp(pattern.data())) {
        logNotice(
            "FileUtils: neither XDG_DATA_HOME nor HOME is set, and no private directory could be made "
            "(%s); nothing is saved",
            std::strerror(errno));
        return {};
    }
    logNotice(
        "FileUtils: neither XDG_DATA_HOME nor HOME is set; this run keeps its data in %s, which "
        "nothing reads again",
        pattern.c_str());
    return withTrailingSlash(pattern);
}

std::string FileUtils::getWritablePath()
{
    if (_writablePath.empty()) _writablePath = findDefaultWritablePath();
    if (_writablePath.empty()) _writablePath = makePrivateWritablePath();
    // Creation is attempted once per path: a path changed by setWritablePath no longer matches and
    // is created on the next call. After a failure the path is still returned, and the next call
    // tries again.
    if (!_writablePath.empty() && _createdWritablePath != _writablePath) {
        std::error_code error;
        std::filesystem::create_directories(_writablePath, error);
        if (error) {
            logNotice("FileUtils: cannot create the data directory %s: %s", _writablePath.c_str(),
                      error.message().c_str());
        } else {
            _createdWritablePath = _writablePath;
        }
    }
    return _writablePath;
}

std::string FileUtils::getConfigPath() const
{
    // The flag, not the text, tells whether a path was set: setting an empty one turns the lookup
    // off instead of falling back to the environment.
    if (_hasConfigPath) return _configPath;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return withTrailingSlash(xdg) + "dwell/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withTrailingSlash(home) + ".config/dwell/";
    return {};
}

void FileUtils::setConfigPath(const std::string& path)
{
    _configPath = withTrailingSlash(path);
    _hasConfigPath = true;
}

void FileUtils::setWritablePath(const std::string& path)
{
    _writablePath = withTrailingSlash(path);
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path)
{
    // The temporary file sits beside the target, which keeps both on one file system, as rename
    // requires.
    const std::string temporary = writeTemporaryFile(data, path);
    if (temporary.empty()) return false;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        logNotice("FileUtils: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

std::string FileUtils::writeTemporaryFile(const std::string& data, const std::string& path)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logNotice("FileUtils: cannot write %s: %s", temporary.c_str(), std::strerror(errno));
        return {};
    }
    // The sync must come before the rename; otherwise a crash could leave the new name pointing at
    // content that never reached the disk.
    const bool isWritten = writeAll(fd, data) && ::fsync(fd) == 0;
    // Saved at once because close may overwrite errno.
    const int writeError = errno;
    const bool isClosed = ::close(fd) == 0;
    if (!isWritten || !isClosed) {
        logNotice("FileUtils: cannot write %s: %s", temporary.c_str(),
                  std::strerror(isWritten ? errno : writeError));
        ::unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

void FileUtils::syncDirectoryOf(const std::string& path)
{
    // A rename reaches the disk only with its directory.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent part, so the current directory is synced.
    const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

bool FileUtils::removeFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

}  // namespace engine
