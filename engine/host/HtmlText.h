// HtmlText: turns a simple HTML page (the terms page and its kind) into
// readable plain text for the desktop web view: tags dropped, scripts, styles
// and the head left out, paragraphs and line breaks kept, list items bulleted,
// entities decoded, runs of white space collapsed. Given a language ("en",
// "zh"), a part of the page marked for another one (`lang="zh-Hant"` on a
// section of a page in two languages) is left out, so the reader sees the
// page in the language of the button below it.
#pragma once

#include <string>

namespace engine {

class HtmlText {
public:
    static std::string reduce(const std::string& html, const std::string& language = "");
};

}  // namespace engine
