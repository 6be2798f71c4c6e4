/*
 * Converts a parsed JSON tree into engine dictionaries, arrays and strings. Every entry point ends
 * in the recursive parseJSON, which fills a container made by its caller and calls itself for each
 * nested object or array. All scalars become strings, so {"a":[1,true]} gives a dictionary whose
 * "a" is an array of "1" and "true".
 */
#include "base/JsonConversion.h"

#include <nlohmann/json.hpp>
#include <string>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/JsonReader.h"
#include "base/Log.h"
#include "base/NestingLimit.h"
#include "base/String.h"

namespace engine {

Dictionary* JsonConversion::getJsonDataFromString(std::string_view text)
{
    const auto root = JsonReader::parse(text, "a JSON text");
    if (!root.is_discarded()) return getJsonData(root);
    Dictionary* result = Dictionary::create();
    // The null node makes parseJSON log the failure and leave the dictionary empty.
    parseJSON(nullptr, result, false);
    return result;
}

Dictionary* JsonConversion::getJsonDataWithString(const char* text)
{
    return getJsonDataFromString(text ? text : "");
}

// The top container is a dictionary even for an array: [7,8] becomes "0" = "7" and "1" = "8".
Dictionary* JsonConversion::getJsonData(const nlohmann::ordered_json& node)
{
    Dictionary* result = Dictionary::create();
    parseJSON(&node, result, false);
    return result;
}

void JsonConversion::parseJSON(const nlohmann::ordered_json* node, Ref* container, bool isArray)
{
    parseJSON(node, container, isArray, 0);
}

// isArray must match the container's real type; on a mismatch both casts below give null and
// nothing is added. depth is 0 for the outermost node and grows by one per nesting level.
void JsonConversion::parseJSON(const nlohmann::ordered_json* node, Ref* container, bool isArray, int depth)
{
    if (!node) {
        log("Invalid JSON Node1");
        return;
    }
    // Parsed text is already bounded; a tree built in code may not be.
    if (depth > maxNestingDepth) {
        log("JsonConversion: JSON nested deeper than %d levels; the deeper part is left out",
            maxNestingDepth);
        return;
    }
    auto* array = isArray ? dynamic_cast<Array*>(container) : nullptr;
    auto* dictionary = isArray ? nullptr : dynamic_cast<Dictionary*>(container);
    // A scalar has no children: a JSON text such as 5 converts to an empty dictionary.
    if ((!array && !dictionary) || !node->is_structured()) return;
    std::size_t index = 0;
    for (auto child = node->begin(); child != node->end(); ++child, ++index) {
        // Members have names; elements of an array set in a dictionary take their position.
        const std::string name = node->is_object() ? child.key() : std::to_string(index);
        Ref* value = nullptr;
        if (child->is_array() || child->is_object()) {
            Ref* nested = child->is_array() ? static_cast<Ref*>(Array::create()) : Dictionary::create();
            parseJSON(&*child, nested, child->is_array(), depth + 1);
            // If the depth limit stopped the call, nested is still added, only empty, so its key
            // or position is kept.
            value = nested;
        } else if (child->is_string()) {
            value = String::create(child->get<std::string>());
        } else if (child->is_null()) {
            // An empty string stands in for null because both containers ignore null objects:
            // [1,null,2] would otherwise shrink to two elements and shift the last.
            value = String::create("");
        } else {
            // Numbers and booleans keep their JSON spelling, such as "5" or "false".
            value = String::create(child->dump());
        }
        if (array) {
            array->addObject(value);
        } else {
            dictionary->setObject(value, name);
        }
    }
}

}  // namespace engine
