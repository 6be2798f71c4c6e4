/*
 * Reads, replaces and probes files by name. Reading and sizing resolve the name through pathFor,
 * which lets a name with "/" through as a path, while saving builds its own path and refuses such
 * a name. Failures come back as an empty text, false or 0, and no state is kept between calls.
 */
#include "data/FileOperation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>

#include "base/FileUtils.h"
#include "base/Log.h"

std::string FileOperation::getFilePath() { return engine::FileUtils::getInstance()->getWritablePath(); }

std::string FileOperation::pathFor(const std::string& name)
{
    return name.find('/') != std::string::npos ? name : getFilePath() + name;
}

std::string FileOperation::readFile(const std::string& name)
{
    int error = 0;
    return readFile(name, error);
}

std::string FileOperation::readFile(const std::string& name, int& error)
{
    const std::string path = pathFor(name);
    engine::log("read, path = %s", path.c_str());
    std::string content;
    error = engine::FileUtils::readFileAtPath(path, content);
    if (error != 0) {
        // A missing file is the ordinary case (first run); anything else is worth a line.
        if (error != ENOENT)
            engine::log("FileOperation: cannot read %s: %s", path.c_str(), std::strerror(error));
        return {};
    }
    // Content saved with a zero byte inside comes back cut: "abc", a zero byte and "def" read as
    // "abc", though fileSize gives 7.
    const auto zero = content.find('\0');
    if (zero != std::string::npos) content.resize(zero);
    return content;
}

bool FileOperation::saveFile(const std::string& name, const char* data, std::size_t length)
{
    const std::string path = getFilePath() + name;
    engine::log("saveFile, path = %s %d", path.c_str(), static_cast<int>(length));
    // A refused name never reaches writeStringToFile; an empty one would name the directory
    // itself.
    const bool isPlainName = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
    if (!isPlainName || !engine::FileUtils::getInstance()->writeStringToFile(std::string(data, length), path)) {
        engine::log("can not create file %s", path.c_str());
        return false;
    }
    return true;
}

bool FileOperation::fileExist(const std::string& name)
{
    for (const std::string& path : {getFilePath() + name, "assets/" + name}) {
        engine::log("found file %s", path.c_str());
        if (isReadableFile(path)) return true;
    }
    return false;
}

int FileOperation::fileSize(const std::string& name)
{
    struct stat info {};
    // 0 stands for an empty file as well as for a failure, and sizes above INT_MAX are capped.
    if (::stat(pathFor(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !isReadableFile(pathFor(name)))
        return 0;
    return info.st_size > INT_MAX ? INT_MAX : static_cast<int>(info.st_size);
}

bool FileOperation::isReadableFile(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; a directory opens for
    // reading too, so fstat decides.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    const bool isRegular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return isRegular;
}
