/*
 * Keeps a map of texts in memory and mirrors it in one XML file. The accessors first call
 * ensureLoaded(), which reads the file once and, when the data directory has changed, saves
 * pending values to the old path before reading the new one. Setters only change the map and mark
 * it unsaved; save() turns the whole map into text and hands it, with any companion files, to the
 * background writer. A blocked file turns saving off while reading and setting go on in memory.
 */
#include "base/UserDefaults.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/String.h"

namespace engine {

namespace {
UserDefaults* instance = nullptr;
}  // namespace

UserDefaults* UserDefaults::getInstance()
{
    if (!instance) instance = new UserDefaults();
    return instance;
}

void UserDefaults::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

std::string UserDefaults::getFilePath()
{
    return FileUtils::getInstance()->getWritablePath() + fileName;
}

bool UserDefaults::parse(std::string_view text, Entries& out, std::string& problem)
{
    pugi::xml_document document;
    // Keeps text made only of blanks when it is an element's sole child, so an entry whose value
    // is "  " is not read back as empty.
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
    // Filled aside and moved to `out` only at the end, so a refused text leaves `out` untouched.
    Entries entries;
    for (pugi::xml_node child : root.children()) {
        if (child.type() == pugi::node_comment) continue;
        // A root holding nothing but a line break arrives as one blank text node, which is no
        // entry and no error.
        if (child.type() == pugi::node_pcdata &&
            std::strspn(child.value(), " \t\r\n") == std::strlen(child.value()))
            continue;
        const pugi::xml_attribute key = child.attribute("key");
        // Anything unknown refuses the whole text: format() writes entries alone, so accepting it
        // would lose that content at the next save.
        if (child.type() != pugi::node_element || std::string_view(child.name()) != "entry" || !key) {
            problem = "unexpected content at offset " + std::to_string(child.offset_debug());
            return false;
        }
        // Reading the entry's text would pass over a nested element without a word, so it is
        // refused too.
        if (child.find_child([](const pugi::xml_node& c) { return c.type() == pugi::node_element; })) {
            problem = "element inside an entry at offset " + std::to_string(child.offset_debug());
            return false;
        }
        // Hand-edited files repeat keys; the later entry wins, as it always has.
        if (!entries.emplace(key.value(), child.text().get()).second) {
            log("UserDefaults: key \"%s\" appears more than once; the last value is kept", key.value());
            // emplace() leaves the first value in place, so the repeat must be assigned: 1 and
            // then 2 for one key gives 2.
            entries[key.value()] = child.text().get();
        }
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
    // The writer leaves carriage returns in text as they are, and every XML
    // reader turns them into line feeds; as references they read back as written.
    std::string text = out.str();
    // A value "a\rb" is stored as "a&#13;b".
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '\r')
            escaped += "&#13;";
        else
            escaped.push_back(c);
    }
    return escaped;
}

void UserDefaults::ensureLoaded()
{
    const std::string path = getFilePath();
    if (_isLoaded && path == _loadedPath) return;
    if (_isLoaded && _hasUnsavedChanges) {
        // Changes belong to the store they were made in: write them there
        // before reading the next directory's store.
        const std::size_t count = _entries.size();
        // _loadedPath still names the old file here, and the save waits, so the outcome is known
        // before the entries are cleared. The empty function means no companion files.
        if (save(true, {})) {
            log("UserDefaults: unsaved values written to %s before switching to %s", _loadedPath.c_str(),
                path.c_str());
        } else {
            logNotice(
                "UserDefaults: %zu values of %s could not be written before switching to %s; they are lost",
                count, _loadedPath.c_str(), path.c_str());
        }
    }
    _entries.clear();
    // Set before reading, so that the early returns below leave an empty but loaded store and a
    // failed read is not tried again at each access. _saveProblems is not cleared: it covers the
    // whole run.
    _isLoaded = true;
    _loadedPath = path;
    _isFileBlocked = false;
    _isBlockReported = false;
    _hasUnsavedChanges = false;

    // The file may be one this store is still writing (a directory left and
    // come back to).
    _writer.wait();
    std::string text;
    const int readError = FileUtils::readFileAtPath(path, text);
    // No file yet, as on a first run: the store is empty and may be saved.
    if (readError == ENOENT) return;
    if (readError != 0) {
        // Not corrupt, only unreadable now (permissions, a failing disk): the
        // file may well hold the player's progress, so it stays where it is
        // and this run saves nothing over it.
        _isFileBlocked = true;
        logNotice("UserDefaults: cannot read %s (%s); it is kept as it is and this run will not save",
                  path.c_str(), std::strerror(readError));
        // The notice above has told of the block, so save() need not log it again.
        _isBlockReported = true;
        addSaveProblem("cannot read " + path + ": " + std::strerror(readError));
        return;
    }
    std::string problem;
    if (parse(text, _entries, problem)) return;

    _entries.clear();
    const std::string aside = freeCorruptName(path);
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        logNotice("UserDefaults: %s is unusable (%s); kept aside as %s, starting empty", path.c_str(),
                  problem.c_str(), aside.c_str());
    } else {
        // Kept at once, because later calls may overwrite errno.
        const int moveError = errno;
        _isFileBlocked = true;
        _isBlockReported = true;
        logNotice(
            "UserDefaults: %s is unusable (%s) and cannot be moved aside (%s); starting empty, saving "
            "disabled",
            path.c_str(), problem.c_str(), std::strerror(moveError));
        addSaveProblem("cannot move the unusable " + path + " aside: " + std::strerror(moveError));
    }
}

std::string UserDefaults::freeCorruptName(const std::string& path)
{
    // Each corrupt file is kept: an earlier copy may be the one worth mending.
    std::string candidate = path + ".corrupt";
    // access() gives 0 while the name is taken: with ".corrupt" and ".corrupt.1" present, the loop
    // ends on ".corrupt.2".
    for (int number = 1; ::access(candidate.c_str(), F_OK) == 0 && number < 100000; ++number)
        candidate = path + ".corrupt." + std::to_string(number);
    return candidate;
}

std::string UserDefaults::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    ensureLoaded();
    const auto found = _entries.find(key);
    // A stored empty text counts as found, so the default does not replace it.
    return found == _entries.end() ? defaultValue : found->second;
}

int UserDefaults::getIntegerForKey(const std::string& key, int defaultValue)
{
    ensureLoaded();
    const auto found = _entries.find(key);
    if (found == _entries.end()) return defaultValue;
    // The default stands in only for a missing key: a stored "abc" gives 0.
    return String::toInt(found->second);
}

void UserDefaults::setStringForKey(const std::string& key, const std::string& value)
{
    // The file cannot hold a zero byte: it would cut the text short on disk.
    if (key.find('\0') != std::string::npos || value.find('\0') != std::string::npos) {
        log("UserDefaults: refused to set \"%s\": a key or value holding a zero byte cannot be saved",
            key.c_str());
        return;
    }
    ensureLoaded();
    _entries[key] = value;
    _hasUnsavedChanges = true;
}

void UserDefaults::setIntegerForKey(const std::string& key, int value)
{
    setStringForKey(key, std::to_string(value));
}

bool UserDefaults::flush()
{
    ensureLoaded();
    return save(true, {});
}

bool UserDefaults::flushInBackground(const Companions& companions)
{
    ensureLoaded();
    // True means handed over, not written: a later failure shows in isSaved() and
    // getSaveProblems().
    return save(false, companions);
}

void UserDefaults::waitForWrites()
{
    // Looks at the pointer itself, since getInstance() would create a store only to wait on it.
    if (instance) instance->_writer.wait();
}

bool UserDefaults::save(bool isWaiting, const Companions& companions)
{
    if (_isFileBlocked) {
        if (!_isBlockReported) log("UserDefaults: not saving over the unusable %s", _loadedPath.c_str());
        _isBlockReported = true;
        return false;
    }
    // The text is made here on the caller's thread, so the writer never touches _entries and later
    // changes cannot reach this snapshot.
    std::string text = format(_entries);
    SnapshotWriter::Snapshot before;
    SnapshotWriter::Snapshot after;
    if (companions) companions(text, before, after);
    SnapshotWriter::Snapshot snapshot = std::move(before);
    // The store's file is a required one, so when it fails the writer does not go on to the
    // `after` files. The text is moved only now, after the companions have read it.
    snapshot.push_back({_loadedPath, std::move(text)});
    snapshot.insert(snapshot.end(), std::make_move_iterator(after.begin()),
                    std::make_move_iterator(after.end()));
    _writer.write(std::move(snapshot));
    // Cleared at the handover, so that a value set while the writer works marks the store unsaved
    // again.
    _hasUnsavedChanges = false;
    if (!isWaiting) return true;
    if (_writer.wait()) return true;
    // The values are still only in memory; marking them lets ensureLoaded() try once more before a
    // change of directory.
    _hasUnsavedChanges = true;
    return false;
}

std::vector<std::string> UserDefaults::getSaveProblems()
{
    std::vector<std::string> problems = _saveProblems;
    // The store's own problems come first, then the writer's that are not already listed.
    for (const std::string& problem : _writer.problems())
        if (std::find(problems.begin(), problems.end(), problem) == problems.end())
            problems.push_back(problem);
    return problems;
}

void UserDefaults::disableSaving(const std::string& reason)
{
    // Loading resets the block, so it must come first, or the next access would load the file and
    // undo what is set here.
    ensureLoaded();
    // The first reason stands; a later one is neither logged nor listed.
    if (_isFileBlocked) return;
    _isFileBlocked = true;
    _isBlockReported = true;
    log("UserDefaults: %s; this run will not save", reason.c_str());
    addSaveProblem(reason);
}

void UserDefaults::addSaveProblem(const std::string& problem)
{
    if (std::find(_saveProblems.begin(), _saveProblems.end(), problem) == _saveProblems.end())
        _saveProblems.push_back(problem);
}

std::vector<std::pair<std::string, std::string>> UserDefaults::entries()
{
    ensureLoaded();
    return {_entries.begin(), _entries.end()};
}

}  // namespace engine
