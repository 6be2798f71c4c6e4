// HtmlText: turns a simple HTML page (the terms page and its kind) into
// readable plain text for the desktop web view: tags dropped, scripts, styles
// and the head left out, paragraphs and line breaks kept, list items bulleted,
// entities decoded, runs of white space collapsed.
#pragma once

#include <string>

namespace engine {

class HtmlText {
public:
    static std::string reduce(const std::string& html);
};

}  // namespace engine
