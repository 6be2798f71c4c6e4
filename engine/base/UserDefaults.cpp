#include "base/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>
#include <sys/stat.h>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/String.h"

namespace engine {

UserDefaults* UserDefaults::getInstance()
{
    static UserDefaults* instance = new UserDefaults();
    return instance;
}

std::string UserDefaults::getFilePath() { return FileUtils::getInstance()->getWritablePath() + kFileName; }

bool UserDefaults::parse(std::string_view text, Entries& out, std::string& problem)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        problem = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
        return false;
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "userDefaults") {
        problem = "root element is <" + std::string(root.name()) + ">, not <userDefaults>";
        return false;
    }
    Entries entries;
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_comment) continue;
        if (child.type() == pugi::node_pcdata && std::strspn(child.value(), " \t\r\n") == std::strlen(child.value()))
            continue;
        const pugi::xml_attribute key = child.attribute("key");
        if (child.type() != pugi::node_element || std::string_view(child.name()) != "entry" || !key) {
            problem = "unexpected content at offset " + std::to_string(child.offset_debug());
            return false;
        }
        if (child.find_child([](const pugi::xml_node& c) { return c.type() == pugi::node_element; })) {
            problem = "element inside an entry at offset " + std::to_string(child.offset_debug());
            return false;
        }
        entries[key.value()] = child.text().get();
    }
    out = std::move(entries);
    return true;
}

std::string UserDefaults::format(const Entries& entries)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("userDefaults");
    for (const auto& [key, value] : entries) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = key.c_str();
        entry.text().set(value.c_str());
    }
    std::ostringstream out;
    document.save(out, "    ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

void UserDefaults::ensureLoaded()
{
    const std::string path = getFilePath();
    if (_isLoaded && path == _loadedPath) return;
    _entries.clear();
    _isLoaded = true;
    _loadedPath = path;
    _isFileBlocked = false;

    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return;

    std::string problem;
    FILE* file = std::fopen(path.c_str(), "rb");
    std::string text;
    if (!file) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
    } else {
        char buffer[8192];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
        if (std::ferror(file)) problem = "read error";
        std::fclose(file);
    }
    if (problem.empty() && parse(text, _entries, problem)) return;

    _entries.clear();
    const std::string aside = path + ".corrupt";
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        log("UserDefaults: %s is unusable (%s); kept aside as %s, starting empty", path.c_str(), problem.c_str(),
            aside.c_str());
    } else {
        _isFileBlocked = true;
        log("UserDefaults: %s is unusable (%s) and cannot be moved aside (%s); starting empty, saving disabled",
            path.c_str(), problem.c_str(), std::strerror(errno));
    }
}

std::string UserDefaults::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    ensureLoaded();
    const auto found = _entries.find(key);
    return found == _entries.end() ? defaultValue : found->second;
}

int UserDefaults::getIntegerForKey(const std::string& key, int defaultValue)
{
    ensureLoaded();
    const auto found = _entries.find(key);
    if (found == _entries.end()) return defaultValue;
    return String::toInt(found->second);
}

void UserDefaults::setStringForKey(const std::string& key, const std::string& value)
{
    ensureLoaded();
    _entries[key] = value;
}

void UserDefaults::setIntegerForKey(const std::string& key, int value)
{
    setStringForKey(key, std::to_string(value));
}

bool UserDefaults::flush()
{
    ensureLoaded();
    if (_isFileBlocked) {
        log("UserDefaults: not saving over the unusable %s", _loadedPath.c_str());
        return false;
    }
    return FileUtils::getInstance()->writeStringToFile(format(_entries), _loadedPath);
}

void UserDefaults::purge()
{
    _entries.clear();
    _isLoaded = false;
    _loadedPath.clear();
    _isFileBlocked = false;
}

std::vector<std::pair<std::string, std::string>> UserDefaults::entries()
{
    ensureLoaded();
    return {_entries.begin(), _entries.end()};
}

}  // namespace engine
