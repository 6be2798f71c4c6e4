/*
 * Parses a settings plist into sections of text entries and derives from them the asset names to
 * be checked. load() has to run first, since the accessors and dataDrivenNames() read only what it
 * stored. The "setting" section goes to a flat map of its own, while the others keep their entries
 * plus the file order of their keys. Missing keys read as empty text or 0, so lookups need no
 * error path. dataDrivenNames() then walks stations, passengers, items and ranks, and gathers the
 * names without duplicates.
 */
#include "content/ContentBundle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <set>
#include <string_view>

#include "base/Dictionary.h"
#include "base/String.h"
#include "game/StageLook.h"

namespace {

// section() returns a reference, so an unknown name needs an object that outlives the call. Its
// empty order makes loops over it run zero times.
const ContentBundle::Section kNoSection;
const ContentBundle::Entry kNoEntry;

std::string textOf(const ContentBundle::Entry& entry, const std::string& key)
{
    auto it = entry.find(key);
    return it == entry.end() ? std::string() : it->second;
}

// A missing key or text that does not start with a number gives 0, so a stage without floorID asks
// for "platform/floor0.png".
int numberOf(const ContentBundle::Entry& entry, const std::string& key)
{
    return std::atoi(textOf(entry, key).c_str());
}

// The stage's look as the game screen reads it, from an engine copy of the entry.
StageLook lookOf(const ContentBundle::Entry& stage, int stationId, int trainId)
{
    engine::Dictionary* entry = engine::Dictionary::create();
    for (const auto& [key, value] : stage) entry->setObject(engine::String::create(value), key);
    return StageLook::of(entry, stationId, trainId);
}

// The pattern must hold exactly one %s here, and one %d in the int overload, because the
// argument's type picks the overload. Results longer than 255 characters are cut.
std::string format(const char* pattern, const std::string& value)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, value.c_str());
    return buffer;
}

// The number is not padded: "train_0%da.png" gives "train_03a.png" for 3 and "train_012a.png" for
// 12.
std::string format(const char* pattern, int value)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Reads a <dict> whose values are all <string>s.
bool readFlat(const pugi::xml_node& dict, ContentBundle::Entry& out, std::vector<std::string>* order,
              std::string& error)
{
    std::string key;
    for (pugi::xml_node child : dict.children()) {
        const std::string_view name = child.name();
        if (name == "key") {
            key = child.text().get();
        } else if (name == "string") {
            if (key.empty()) {
                error = "a value without a key";
                return false;
            }
            // A key that occurs twice keeps its later value.
            out[key] = child.text().get();
            if (order) order->push_back(key);
            // Clearing the key makes a second <string> in a row fail instead of overwriting the
            // value just stored.
            key.clear();
        } else {
            error = "unexpected <" + std::string(name) + "> under key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

// Stops at the first fault, and what was read before it stays in the object, so the contents count
// only after a true result.
bool ContentBundle::load(const std::string& path, std::string& error)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) {
        error = path + ": " + parsed.description();
        return false;
    }
    // In pugixml a child of a missing node is again a null node, so the single test below covers a
    // missing <plist> as well as a missing <dict>.
    const pugi::xml_node root = document.child("plist").child("dict");
    if (!root) {
        error = path + ": no <plist><dict>";
        return false;
    }
    std::string sectionName;
    for (pugi::xml_node child : root.children()) {
        const std::string_view name = child.name();
        if (name == "key") {
            sectionName = child.text().get();
            continue;
        }
        if (name != "dict") {
            error = path + ": section \"" + sectionName + "\" is not a dictionary";
            return false;
        }
        // This also creates an empty "setting" section, so section("setting") has no entries; its
        // values are reached through settings() and setting().
        Section& section = sections[sectionName];
        if (sectionName == "setting") {
            if (!readFlat(child, flatSetting, nullptr, error)) {
                // The right side is built from the inner message before the assignment, which puts
                // the file and section in front of the cause.
                error = path + ": setting: " + error;
                return false;
            }
            continue;
        }
        std::string entryKey;
        for (pugi::xml_node item : child.children()) {
            const std::string_view itemName = item.name();
            if (itemName == "key") {
                entryKey = item.text().get();
            } else if (itemName == "dict") {
                // The key joins the order as its entry is created on the next line, which is what
                // lets dataDrivenNames() use at() on each ordered key.
                section.order.push_back(entryKey);
                if (!readFlat(item, section.entries[entryKey], nullptr, error)) {
                    error = path + ": " + sectionName + "/" + entryKey + ": " + error;
                    return false;
                }
            } else {
                error = path + ": " + sectionName + "/" + entryKey + " is not a dictionary";
                return false;
            }
        }
    }
    return true;
}

const ContentBundle::Section& ContentBundle::section(const std::string& name) const
{
    auto it = sections.find(name);
    return it == sections.end() ? kNoSection : it->second;
}

const ContentBundle::Entry& ContentBundle::settings() const
{
    return flatSetting;
}

std::string ContentBundle::setting(const std::string& key) const
{
    return textOf(flatSetting, key);
}

// Names come out in the order they are first met, following the file order of the entries.
std::vector<ContentBundle::DataName> ContentBundle::dataDrivenNames() const
{
    using K = DataName::Kind;
    std::vector<DataName> names;
    std::set<std::pair<int, std::string>> seen;
    auto add = [&](K kind, const std::string& name, const std::string& origin) {
        // Kind and name together decide what is a duplicate, so one name may appear both as a
        // frame and as a file. The first origin is the one kept, so a route shared by several
        // stages is reported once.
        if (seen.insert({static_cast<int>(kind), name}).second) names.push_back({kind, name, origin});
    };

    for (const std::string& key : section("station").order) {
        const Entry& stage = section("station").entries.at(key);
        const std::string origin = "station " + key;
        const int stationId = numberOf(stage, "stationID");
        const int trainId = numberOf(stage, "trainID");
        const int platDoor = numberOf(stage, "platDoor");
        const std::string route = textOf(stage, "lineShortName");

        add(K::Frame, format("txt_title_%s.png", textOf(stage, "stationShortName")), origin);
        add(K::PictureFile, format("platform/wall%d.png", stationId), origin);
        add(K::PictureFile, format("platform/floor%d.png", numberOf(stage, "floorID")), origin);
        // The view, top text, status board and cab names come from the game's own StageLook, so
        // its rules are not repeated here.
        const StageLook look = lookOf(stage, stationId, trainId);
        add(K::PictureFile, format("platform/view%d.png", look.viewId), origin);
        add(K::PictureFile, format("platform/toptext%d.png", look.topTextId), origin);

        add(K::Atlas, format("platform%d.plist", platDoor), origin);
        for (const char* pattern : {"platform_gate_%d.png", "platform_gate_%da.png", "platform_gate_%db.png"})
            add(K::Frame, format(pattern, platDoor), origin);

        add(K::Atlas, format("train%d.plist", trainId), origin);
        for (const char* pattern :
             {"train_0%da.png", "train_0%db.png", "connection%d.png", "traindoor_0%da.png",
              "traindoor_0%db.png", "small_train_0%dd.png", "small_train_0%db.png"})
            add(K::Frame, format(pattern, trainId), origin);
        add(K::Frame, look.statusBoardFrame, origin);
        // A railcar needs its cab and underlay frames in place of the "e" small train frame.
        if (look.isRailcar()) {
            add(K::Frame, look.cabFrame, origin);
            add(K::Frame, look.cabUnderlayFrame, origin);
        } else {
            add(K::Frame, format("small_train_0%de.png", trainId), origin);
        }

        for (const char* pattern :
             {"route_%s.png", "txt_route_%s.png", "txt_bubbleroute_%s.png", "icon_boxtop_%s.png"})
            add(K::Frame, format(pattern, route), "route " + route);

        std::string mix = textOf(stage, "LITTERINGPROBABILITY");
        for (std::size_t at = 0; at < mix.size();) {
            // For "3:50,7:20" the first comma is at 4, giving "3:50" and littering_cut3.png; the
            // next round starts at 5, finds no comma and takes 9, the size. Without the min, npos
            // + 1 would wrap to 0 and the loop would never end.
            const std::size_t comma = std::min(mix.find(',', at), mix.size());
            const std::string item = mix.substr(at, comma - at);
            add(K::Frame, format("littering_cut%s.png", item.substr(0, item.find(':'))), origin);
            at = comma + 1;
        }
    }

    // Counts only passengers that have a behavior, in file order: if the first and third have one,
    // they get txt_no1.png and txt_no2.png. Reordering the entries therefore renumbers the pages.
    int page = 0;
    for (const std::string& key : section("passenger").order) {
        const Entry& type = section("passenger").entries.at(key);
        const std::string origin = "passenger " + key;
        const std::string shortName = textOf(type, "shortName");
        for (const char* pattern : {"%s.png", "%s_shadow.png", "%s_black.png", "%s_head.png"})
            add(K::Frame, format(pattern, shortName), origin);
        // The first frame of its walk is what makes a passenger at all.
        add(K::Frame, key + "_walk_1.png", origin);
        if (numberOf(type, "initBad") == 1) add(K::Frame, key + "_walkbad_1.png", origin);
        const int badIcon = numberOf(type, "badIcon");
        // Any badIcon other than 1 or 2, a missing one included, falls back to the general icon.
        add(K::Frame,
            badIcon == 1   ? "icon_redqm.png"
            : badIcon == 2 ? "icon_wave.png"
                           : "icon_badbehavior.png",
            origin);
        const std::string behavior = textOf(type, "behavior");
        if (!behavior.empty()) {
            add(K::Frame, format("icon_behavior_%s.png", behavior), origin);
            add(K::Frame, format("icon_behavior_%s_en.png", behavior), origin);
            add(K::Frame, format("txt_no%d.png", ++page), origin);
        }
    }

    for (const std::string& key : section("item").order) {
        const Entry& item = section("item").entries.at(key);
        add(K::Frame, textOf(item, "png"), "item " + key);
        add(K::Frame, textOf(item, "png_small"), "item " + key);
    }

    // Added apart from the list, so it is required even when the setting is empty; add() drops it
    // if the list names it again.
    add(K::Frame, "txt_jobtitle_rookie_zh.png", "STAFF_RANK_EMBLEM");
    const std::string ranks = setting("STAFF_RANK_EMBLEM");
    for (std::size_t at = 0; at < ranks.size();) {
        const std::size_t comma = std::min(ranks.find(',', at), ranks.size());
        const std::string piece = ranks.substr(at, comma - at);
        // Only the part before the first underscore names the picture: "captain_5" gives
        // txt_jobtitle_captain_zh.png, and a piece without an underscore is used whole.
        add(K::Frame, format("txt_jobtitle_%s_zh.png", piece.substr(0, piece.find('_'))),
            "STAFF_RANK_EMBLEM");
        at = comma + 1;
    }
    return names;
}
