// JsonConversion: a JSON tree turned into the containers the engine's other
// data readers give: objects into dictionaries, arrays into arrays, and every
// leaf into a String of the reader's text for it (5 is "5", true is "true",
// null is ""). Stateless; what it makes is autoreleased and owned by the caller's pool.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace engine {

class Dictionary;
class Ref;

class JsonConversion {
public:
    // Text that is not JSON, or nests deeper than maxNestingDepth, gives an
    // empty dictionary (JsonReader logs why).
    static Dictionary* getJsonDataFromString(std::string_view text);
    // The same for a C string; null reads as empty text.
    static Dictionary* getJsonDataWithString(const char* text);
    // An already parsed tree. A scalar root gives an empty dictionary.
    static Dictionary* getJsonData(const nlohmann::ordered_json& node);
    // Adds the node's children to `container`, an Array when `isArray`, else a
    // Dictionary; a null node is logged and adds nothing.
    static void parseJSON(const nlohmann::ordered_json* node, Ref* container, bool isArray);

private:
    // A tree built in code may nest past the limit: deeper parts are left out.
    static void parseJSON(const nlohmann::ordered_json* node, Ref* container, bool isArray, int depth);
};

}  // namespace engine
