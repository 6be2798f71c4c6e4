// TempDirectory: a directory of its own under the system's temporary one for
// one test, removed with everything in it (whatever its permissions were
// left at) when this goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class TempDirectory {
public:
    TempDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dwell-backend-XXXXXX").string();
        _path = mkdtemp(pattern.data());
    }
    ~TempDirectory()
    {
        std::error_code ignored;
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(_path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    std::string file(const std::string& name) const { return _path + "/" + name; }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};
