#include "base/JsonReader.h"

#include "base/Log.h"
#include "base/NestingLimit.h"

namespace engine {

nlohmann::ordered_json JsonReader::parse(std::string_view text, const std::string& source)
{
    // The parser takes a zero byte for the end of the text, so a body with
    // anything after one would be read as the part before it.
    if (text.find('\0') != std::string_view::npos) {
        log("JsonReader: %s (%zu bytes) holds a zero byte; refused", source.c_str(), text.size());
        return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    }
    // The parser itself keeps its own stack; only the depth has to be watched.
    bool isTooDeep = false;
    const nlohmann::ordered_json::parser_callback_t watchDepth =
        [&isTooDeep](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json&) {
            if ((event == nlohmann::ordered_json::parse_event_t::object_start ||
                 event == nlohmann::ordered_json::parse_event_t::array_start) &&
                depth > maxNestingDepth)
                isTooDeep = true;
            // Nothing below the limit is kept, so the refused tree stays small.
            return !isTooDeep;
        };
    nlohmann::ordered_json tree = nlohmann::ordered_json::parse(text, watchDepth, false);
    if (isTooDeep) {
        log("JsonReader: %s nests deeper than %d levels; refused", source.c_str(), maxNestingDepth);
        return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    }
    if (tree.is_discarded()) log("JsonReader: %s (%zu bytes) is not JSON", source.c_str(), text.size());
    return tree;
}

}  // namespace engine
