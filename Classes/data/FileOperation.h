// FileOperation: the few file operations the system does on small files in
// its data directory (the save digest, remote settings, the last ranking
// reply, the picture cache). All static; main thread only.
#pragma once

#include <cstddef>
#include <string>

class FileOperation {
public:
    // The engine's data directory, with a trailing "/".
    static std::string getFilePath();
    // The content up to the file's end or its first zero byte; empty when
    // it cannot be read (missing, a directory, a device, a read error: never
    // an exception). A name with a "/" is a path used as it is; any other
    // name is a file in the data directory.
    static std::string readFile(const std::string& name);
    // The same, with why it could not be read: 0 when read, ENOENT when
    // missing, another errno value when it is there but unreadable.
    static std::string readFile(const std::string& name, int& error);
    // Replaces the data directory file with `length` bytes of `data`,
    // atomically. A name holding "/" (or "." or "..") could reach outside the
    // data directory and is refused, as is any failed write: one log line,
    // nothing written.
    static bool saveFile(const std::string& name, const char* data, std::size_t length);
    // The data directory file, else "assets/" + name under the current
    // directory; a directory or a device of that name is not a file.
    static bool fileExist(const std::string& name);
    // 0 when the file cannot be opened or is not a regular file; paths as readFile.
    static int fileSize(const std::string& name);

private:
    static std::string pathFor(const std::string& name);
    static bool isReadableFile(const std::string& path);
};
