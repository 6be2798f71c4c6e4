// JsonReader: JSON text from outside (replies, host messages, saved replies)
// parsed into a tree whose nesting is bounded by maxNestingDepth, so that a
// walk over the tree may recurse. Stateless.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class JsonReader {
public:
    // The tree, or a discarded value (is_discarded()) and one log line naming
    // `source` when the text is not JSON, holds a zero byte anywhere, or nests
    // deeper than the limit.
    static nlohmann::ordered_json parse(std::string_view text, const std::string& source);
};

}  // namespace engine
