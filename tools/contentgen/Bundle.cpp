/*
 * Turns an XML property list into a JSON tree and derives named lists of records from it. load()
 * replaces the tree and then runs buildSets(), on failure too, so the lists match the tree that
 * records() callers see. Scalars are kept as strings throughout, and the small readers text() and
 * number() turn absent or unusable values into an empty string or 0 instead of failing.
 */
#include "Bundle.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <set>

namespace contentgen {
namespace {

// Recurses through dictionaries and arrays. Other values become strings, booleans "1" or "0", so a
// flag written as true and one written as the integer 1 read the same through number().
Json fromPlist(const pugi::xml_node& node)
{
    std::string kind = node.name();
    if (kind == "dict") {
        Json object = Json::object();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (std::string(child.name()) != "key") continue;
            pugi::xml_node value = child.next_sibling();
            if (!value) break;
            object[child.text().get()] = fromPlist(value);
            // Continues after the value, since key and value are siblings. A repeated key
            // overwrites the earlier value.
            child = value;
        }
        return object;
    }
    if (kind == "array") {
        Json array = Json::array();
        for (pugi::xml_node child : node.children()) {
            // Comments and stray text between elements are not array entries.
            if (child.type() == pugi::node_element) array.push_back(fromPlist(child));
        }
        return array;
    }
    if (kind == "true" || kind == "false") return kind == "true" ? "1" : "0";
    return node.text().get();
}

std::string text(const Json& object, const char* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Absent, non-string and non-numeric values all give 0, so callers cannot tell them from a real 0.
int number(const Json& object, const char* key)
{
    return std::atoi(text(object, key).c_str());
}

// Empty pieces are kept except at the end: "a,,b," gives "a", "" and "b", and an empty string
// gives no pieces.
std::vector<std::string> split(const std::string& s, char delimiter)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : s) {
        if (c == delimiter) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

}  // namespace

bool Bundle::load(const std::string& path)
{
    // Reset first, so a failed load leaves an empty bundle and not the previous one.
    root_ = Json::object();
    if (!path.empty()) {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_file(path.c_str());
        pugi::xml_node top;
        for (pugi::xml_node child : doc.child("plist").children()) {
            if (child.type() == pugi::node_element) {
                top = child;
                break;
            }
        }
        // A failed parse can still leave a partial tree with a top element, so both conditions are
        // tested.
        if (!parsed || !top) {
            std::fprintf(stderr, "contentgen: cannot read the settings bundle %s: %s\n", path.c_str(),
                         parsed ? "no top-level value" : parsed.description());
            buildSets();
            return false;
        }
        root_ = fromPlist(top);
    }
    buildSets();
    return true;
}

// The returned reference points into sets_ or to the shared empty list; the next load()
// invalidates the former.
const std::vector<Json>& Bundle::records(const std::string& set) const
{
    static const std::vector<Json> none;
    auto it = sets_.find(set);
    return it == sets_.end() ? none : it->second;
}

void Bundle::buildSets()
{
    // Without this, a second load would append to the old records.
    sets_.clear();
    const Json empty = Json::object();
    const Json& stations = root_.contains("station") ? root_["station"] : empty;
    const Json& passengers = root_.contains("passenger") ? root_["passenger"] : empty;
    const Json& items = root_.contains("item") ? root_["item"] : empty;
    const Json& setting = root_.contains("setting") ? root_["setting"] : empty;

    // This reference stays valid while further sets are added below, because inserting into a
    // std::map does not move its existing elements.
    auto& stages = sets_["stage"];
    std::map<int, std::vector<Json>> byLine;
    // Ordered sets drop duplicates and give ascending ids, whatever the order of the stages.
    std::set<int> trains, doors, floors;
    std::set<std::string> litter;
    for (const auto& [key, stage] : stations.items()) {
        if (!stage.is_object()) continue;
        stages.push_back(stage);
        byLine[number(stage, "lineID")].push_back(stage);
        trains.insert(number(stage, "trainID"));
        doors.insert(number(stage, "platDoor"));
        floors.insert(number(stage, "floorID"));
        for (const std::string& pair : split(text(stage, "LITTERINGPROBABILITY"), ',')) {
            // Keeps what precedes the colon: "3:20,5:10" yields the kinds "3" and "5". A piece
            // without a colon is taken whole.
            std::string kind = pair.substr(0, pair.find(':'));
            if (!kind.empty()) litter.insert(kind);
        }
    }
    for (auto& [line, members] : byLine) {
        // Stages of a route run from the highest stationID down, as the route screens list them.
        std::stable_sort(members.begin(), members.end(), [](const Json& a, const Json& b) {
            return number(a, "stationID") > number(b, "stationID");
        });
        // The route starts as a copy of its stage with the highest stationID, so it has that
        // stage's fields as well as the full list.
        Json route = members.front();
        route["stations"] = members;
        route["stationCount"] = std::to_string(members.size());
        sets_["route"].push_back(route);
    }
    for (int id : trains) {
        Json train = {{"trainID", std::to_string(id)}};
        for (const Json& stage : stages) {
            // When stages of several lines share a train, the last one in bundle order decides the
            // lineID.
            if (number(stage, "trainID") == id) train["lineID"] = text(stage, "lineID");
        }
        sets_["train"].push_back(train);
    }
    for (int id : doors) sets_["platDoor"].push_back({{"platDoor", std::to_string(id)}});
    for (int id : floors) sets_["floor"].push_back({{"floorID", std::to_string(id)}});
    for (const std::string& kind : litter) sets_["litter"].push_back({{"litter", kind}});

    // Views and top texts: picture 0 is the shared default; stages with the flag set get their own.
    sets_["view"].push_back({{"view", "0"}});
    sets_["toptext"].push_back({{"toptext", "0"}});
    for (const Json& stage : stages) {
        if (number(stage, "view") == 1) {
            Json v = stage;
            // The copy's flag is replaced by the picture's own number: a stage with stationID 12
            // and view 1 gives a record with view "12".
            v["view"] = text(stage, "stationID");
            sets_["view"].push_back(v);
        }
        if (number(stage, "topText") == 1) {
            Json t = stage;
            // A separate key from the flag "topText", which the copy keeps; the two differ only in
            // case.
            t["toptext"] = text(stage, "stationID");
            sets_["toptext"].push_back(t);
        }
    }

    std::set<std::string> behaviours;
    int pages = 0;
    for (const auto& [key, type] : passengers.items()) {
        if (!type.is_object()) continue;
        Json p = type;
        p["id"] = key;
        sets_["passenger"].push_back(p);
        std::string behaviour = text(type, "behavior");
        if (behaviour.empty()) continue;
        // Counts passenger types, not distinct behaviours: three types with behaviours A, B and A
        // give three pages but two behaviour records, the one for A taken from the first type.
        ++pages;
        if (behaviours.insert(behaviour).second) sets_["behavior"].push_back(p);
    }
    for (int n = 1; n <= pages; ++n) sets_["page"].push_back({{"page", std::to_string(n)}});

    for (const auto& [key, item] : items.items()) {
        if (item.is_object()) sets_["souvenir"].push_back(item);
    }
    for (const std::string& piece : split(text(setting, "STAFF_RANK_EMBLEM"), ',')) {
        std::size_t bar = piece.find('_');
        // Splits at the first underscore: "2_50" gives rank "2" and threshold "50". Without an
        // underscore the whole piece is the rank and the threshold is empty.
        sets_["rank"].push_back({{"rank", piece.substr(0, bar)},
                                 {"threshold", bar == std::string::npos ? "" : piece.substr(bar + 1)}});
    }
}

}  // namespace contentgen
