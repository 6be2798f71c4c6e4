// A fresh data directory for one test: made under the temporary directory,
// installed as the writable path (the store forgets what it had loaded),
// read and written as the store's writer has left it (each access waits for
// what the store's flushes handed over),
// removed afterwards; also when the process ends through exit() with the
// directory still alive (a death test's child), which runs no destructor of
// the stack.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "base/FileUtils.h"
#include "base/UserDefaults.h"

class TempDataDir {
public:
    TempDataDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dwell-test-XXXXXX").string();
        _path = std::string(mkdtemp(pattern.data())) + "/";
        alive().insert(_path);
        _previous = engine::FileUtils::getInstance()->getWritablePath();
        engine::FileUtils::getInstance()->setWritablePath(_path);
        engine::UserDefaults::destroyInstance();
    }
    ~TempDataDir()
    {
        engine::UserDefaults::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(_previous);
        std::filesystem::remove_all(_path);
        alive().erase(_path);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::string& path() const { return _path; }

    void write(const std::string& name, const std::string& content) const
    {
        engine::UserDefaults::waitForWrites();
        std::ofstream(_path + name, std::ios::binary) << content;
    }

    // Empty when there is no regular file of that name (reading a directory would throw).
    std::string read(const std::string& name) const
    {
        engine::UserDefaults::waitForWrites();
        if (!std::filesystem::is_regular_file(_path + name)) return {};
        std::ifstream in(_path + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void remove(const std::string& name) const
    {
        engine::UserDefaults::waitForWrites();
        std::filesystem::remove_all(_path + name);
    }

    bool exists(const std::string& name) const
    {
        engine::UserDefaults::waitForWrites();
        return std::filesystem::exists(_path + name);
    }

private:
    // The directories not yet removed; what is left when the process exits goes with it.
    struct Alive : std::set<std::string> {
        ~Alive()
        {
            std::error_code ignored;
            for (const std::string& path : *this) std::filesystem::remove_all(path, ignored);
        }
    };
    static Alive& alive()
    {
        static Alive paths;
        return paths;
    }

    std::string _path;
    std::string _previous;
};
