#include "data/FileOperation.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/FileUtils.h"
#include "base/Log.h"

std::string FileOperation::getFilePath() { return engine::FileUtils::getInstance()->getWritablePath(); }

std::string FileOperation::pathFor(const std::string& name)
{
    return name.find('/') != std::string::npos ? name : getFilePath() + name;
}

std::string FileOperation::readFile(const std::string& name)
{
    const std::string path = pathFor(name);
    engine::log("read, path = %s", path.c_str());
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {};
    const auto zero = content.find('\0');
    if (zero != std::string::npos) content.resize(zero);
    return content;
}

bool FileOperation::saveFile(const std::string& name, const char* data, std::size_t length)
{
    const std::string path = getFilePath() + name;
    engine::log("saveFile, path = %s %d", path.c_str(), static_cast<int>(length));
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
        if (std::ifstream(path, std::ios::binary)) return true;
    }
    return false;
}

int FileOperation::fileSize(const std::string& name)
{
    std::ifstream in(pathFor(name), std::ios::binary | std::ios::ate);
    if (!in) return 0;
    return static_cast<int>(in.tellg());
}
