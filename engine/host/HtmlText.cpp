/*
 * Reduces HTML to plain text in one forward pass, without building a tree. HtmlText::reduce walks
 * the page with a single index: text and decoded entities go to a TextBuilder, tags become breaks
 * or bullets, and comments, hidden elements and parts in another language are jumped over.
 * TextBuilder alone decides on white space, holding back spaces and counting the newlines already
 * written, so callers may report the same break twice. Searches that ignore case run on a lowered
 * copy, whose offsets must match those of the original.
 */
#include "host/HtmlText.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>

namespace engine {

namespace {

std::string lowered(std::string text)
{
    // Works byte by byte, so the length never changes and an index into the lowered copy is valid
    // in the original. The cast is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void appendUtf8(std::string& out, std::uint32_t code)
{
    // Zero, surrogates and values past the Unicode range have no valid encoding here and become
    // U+FFFD, the replacement character.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x2014 gives E2 80 94.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

const std::map<std::string, std::uint32_t>& namedEntities()
{
    // Keys are written without '&' and ';' and are matched with case, so "&AMP;" is not found and
    // stays literal.
    static const std::map<std::string, std::uint32_t> entities{
        {"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
        {"nbsp", 0xA0},    {"copy", 0xA9},     {"reg", 0xAE},     {"trade", 0x2122}, {"mdash", 0x2014},
        {"ndash", 0x2013}, {"hellip", 0x2026}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
        {"rdquo", 0x201D}, {"middot", 0xB7},   {"bull", 0x2022},  {"laquo", 0xAB},   {"raquo", 0xBB},
    };
    return entities;
}

// Decodes the entity starting at html[at] == '&' into out; returns the index
// after it, or at + 1 with a literal '&' when it is not an entity.
std::size_t decodeEntity(const std::string& html, std::size_t at, std::string& out)
{
    std::size_t end = html.find(';', at);
    // The semicolon must come within 12 characters of the '&'; otherwise a plain ampersand in a
    // sentence would be paired with some distant semicolon.
    if (end == std::string::npos || end - at > 12) {
        out += '&';
        return at + 1;
    }
    std::string name = html.substr(at + 1, end - at - 1);
    // "&#8212;" is read in base 10 from "8212" and "&#x2014;" in base 16 from "2014"; both give
    // the same dash.
    if (name.size() > 1 && name[0] == '#') {
        bool isHex = name[1] == 'x' || name[1] == 'X';
        std::string digits = name.substr(isHex ? 2 : 1);
        char* parsedEnd = nullptr;
        unsigned long code = std::strtoul(digits.c_str(), &parsedEnd, isHex ? 16 : 10);
        // All the digits must be used up, so "&#12z;" is not an entity and falls through to the
        // literal '&'.
        if (!digits.empty() && parsedEnd && *parsedEnd == '\0') {
            // The range is checked before narrowing to 32 bits, since a larger value could
            // otherwise wrap round to a valid code.
            appendUtf8(out, code > 0x10FFFF ? 0xFFFD : static_cast<std::uint32_t>(code));
            return end + 1;
        }
    } else {
        auto found = namedEntities().find(name);
        if (found != namedEntities().end()) {
            // A no-break space reads as a plain one in this view.
            appendUtf8(out, found->second == 0xA0 ? ' ' : found->second);
            return end + 1;
        }
    }
    out += '&';
    return at + 1;
}

enum class Break { none, line, paragraph, item };

// Expects a lowered tag name. Tags in neither set, such as "b" or "a", give no break, so inline
// markup leaves the words around it joined.
Break breakFor(const std::string& tag)
{
    static const std::set<std::string> paragraphs{
        "p",     "h1",         "h2",  "h3",      "h4",      "h5",     "h6",     "ul", "ol",
        "table", "blockquote", "pre", "section", "article", "header", "footer", "hr"};
    static const std::set<std::string> lines{"br", "div", "tr", "dt", "dd", "li"};
    if (paragraphs.count(tag)) return Break::paragraph;
    if (lines.count(tag)) return Break::line;
    return Break::none;
}

class TextBuilder {
public:
    void addText(const std::string& text)
    {
        for (char c : text) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                // A space is only noted here and written before the next visible character. Runs
                // therefore collapse to one, and none appears at the start of the text or of a
                // line.
                _pendingSpace = !_out.empty() && _out.back() != '\n';
            } else {
                if (_pendingSpace) _out += ' ';
                _pendingSpace = false;
                _out += c;
            }
        }
    }
    void addBreak(Break kind)
    {
        if (kind == Break::none) return;
        _pendingSpace = false;
        if (_out.empty()) return;
        while (!_out.empty() && _out.back() == ' ') _out.pop_back();
        // Newlines already at the end count towards the wanted number: "</p>" writes two, and the
        // "<p>" after it finds two and adds none.
        std::size_t wanted = kind == Break::paragraph ? 2 : 1;
        std::size_t have = 0;
        for (auto it = _out.rbegin(); it != _out.rend() && *it == '\n'; ++it) ++have;
        for (; have < wanted; ++have) _out += '\n';
    }
    void addBullet()
    {
        addBreak(Break::line);
        _out += "\xE2\x80\xA2 ";
    }
    std::string finish()
    {
        while (!_out.empty() && (_out.back() == '\n' || _out.back() == ' ')) _out.pop_back();
        return _out;
    }

private:
    std::string _out;
    bool _pendingSpace = false;
};

// The primary subtag of a language tag: "zh" of "zh-Hant", lowered.
std::string primaryLanguage(const std::string& tag)
{
    // Without a separator the search gives npos and substr keeps the whole tag, so "en" stays
    // "en".
    return lowered(tag.substr(0, tag.find_first_of("-_")));
}

// The value of the tag's lang attribute, or empty.
std::string languageOf(const std::string& inside)
{
    const std::string lower = lowered(inside);
    for (std::size_t at = lower.find("lang"); at != std::string::npos; at = lower.find("lang", at + 4)) {
        // Requiring white space before the word and '=' after it passes over "hreflang",
        // "xml:lang" and values that merely contain "lang".
        const bool isWordStart = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
        std::size_t equals = lower.find_first_not_of(" \t\n\r", at + 4);
        if (!isWordStart || equals == std::string::npos || lower[equals] != '=') continue;
        std::size_t valueStart = lower.find_first_not_of(" \t\n\r", equals + 1);
        if (valueStart == std::string::npos) return "";
        const char quote = lower[valueStart];
        if (quote == '"' || quote == '\'') {
            std::size_t valueEnd = lower.find(quote, valueStart + 1);
            // The value is cut from the original text, not the lowered copy; a quote that is never
            // closed takes the rest of the tag.
            return inside.substr(valueStart + 1, valueEnd == std::string::npos ? std::string::npos
                                                                               : valueEnd - valueStart - 1);
        }
        std::size_t valueEnd = lower.find_first_of(" \t\n\r/", valueStart);
        return inside.substr(valueStart,
                             valueEnd == std::string::npos ? std::string::npos : valueEnd - valueStart);
    }
    return "";
}

// The index after the close of the `tag` element whose content starts at
// `at`, counting elements of the same name inside it; the end of the page
// when it is never closed.
std::size_t afterElement(const std::string& lowerHtml, const std::string& tag, std::size_t at)
{
    // The opening tag is already behind `at`, so the count starts at one. For a div followed by
    // "<div>a</div>b</div>c" it goes 2, 1, 0 and the result is the index of "c".
    int depth = 1;
    while (depth > 0) {
        std::size_t next = lowerHtml.find("<", at);
        if (next == std::string::npos) return lowerHtml.size();
        const bool isClosing = lowerHtml.compare(next + 1, tag.size() + 1, "/" + tag) == 0;
        // The character after the name must not be alphanumeric, or "<pre" would count as an
        // opening "p".
        const bool isOpening = lowerHtml.compare(next + 1, tag.size(), tag) == 0 &&
                               !std::isalnum(static_cast<unsigned char>(lowerHtml[next + 1 + tag.size()]));
        std::size_t end = lowerHtml.find('>', next);
        if (end == std::string::npos) return lowerHtml.size();
        if (isClosing) --depth;
        if (isOpening) ++depth;
        at = end + 1;
    }
    return at;
}

}  // namespace

std::string HtmlText::reduce(const std::string& html, const std::string& language)
{
    static const std::set<std::string> hidden{"script", "style", "head", "template", "noscript"};
    TextBuilder text;
    std::size_t at = 0;
    while (at < html.size()) {
        char c = html[at];
        if (c == '&') {
            std::string decoded;
            at = decodeEntity(html, at, decoded);
            // Decoded text is not scanned again, so "&lt;b&gt;" comes out as a visible "<b>" and
            // not as a tag.
            text.addText(decoded);
            continue;
        }
        if (c != '<') {
            std::size_t next = html.find_first_of("<&", at);
            if (next == std::string::npos) next = html.size();
            text.addText(html.substr(at, next - at));
            at = next;
            continue;
        }
        // Comments are handled before tags because they may contain '>'; one that is never closed
        // drops the rest of the page.
        if (html.compare(at, 4, "<!--") == 0) {
            std::size_t end = html.find("-->", at + 4);
            at = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        std::size_t end = html.find('>', at);
        if (end == std::string::npos) break;  // a cut-off tag ends the page
        std::string inside = html.substr(at + 1, end - at - 1);
        at = end + 1;
        bool isClosing = !inside.empty() && inside[0] == '/';
        std::size_t nameStart = isClosing ? 1 : 0;
        std::size_t nameEnd = nameStart;
        while (nameEnd < inside.size() && std::isalnum(static_cast<unsigned char>(inside[nameEnd])))
            ++nameEnd;
        std::string tag = lowered(inside.substr(nameStart, nameEnd - nameStart));
        if (tag.empty()) continue;  // <!DOCTYPE>, <?xml?> and the like
        // The html element is exempt because its language describes the page as a whole, and
        // skipping it would also lose the parts marked for the reader.
        if (!isClosing && !language.empty() && tag != "html") {
            const std::string marked = languageOf(inside);
            // Only primary subtags are compared: for "en", a part marked "en-GB" stays and one
            // marked "zh-Hant" goes.
            if (!marked.empty() && primaryLanguage(marked) != primaryLanguage(language)) {
                if (inside.back() != '/') at = afterElement(lowered(html), tag, at);
                continue;
            }
        }
        if (!isClosing && hidden.count(tag)) {
            // Looks straight for the closing tag instead of parsing the content, since a script
            // may hold '<' and '&' that are not markup. If it never closes, the text gathered so
            // far is the result.
            std::size_t close = lowered(html).find("</" + tag, at);
            if (close == std::string::npos) break;
            std::size_t closeEnd = html.find('>', close);
            at = closeEnd == std::string::npos ? html.size() : closeEnd + 1;
            continue;
        }
        if (tag == "li" && !isClosing) {
            text.addBullet();
        } else {
            // Opening and closing tags both come here, so a block is set apart from the text
            // before it and after it.
            text.addBreak(breakFor(tag));
        }
    }
    return text.finish();
}

}  // namespace engine
