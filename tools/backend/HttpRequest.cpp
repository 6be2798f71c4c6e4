/*
 * Splits a request target at '?', '&' and '=' first and percent-decodes the pieces afterwards, so
 * an escaped separator such as %26 stays part of its name or value.
 */
#include "HttpRequest.h"

#include <string_view>

namespace backend {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool decode(std::string_view text, bool isQuery, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must be there: for "%4", i is 0 and i + 2 equals the size 2, so the text
            // is refused.
            if (i + 2 >= text.size()) return false;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+' && isQuery) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return true;
}

}  // namespace

bool parseTarget(const std::string& target, HttpRequest& request)
{
    const auto question = target.find('?');
    // Without a '?' the position is npos, and substr then takes the whole target as the path.
    if (!decode(std::string_view(target).substr(0, question), false, request.path)) return false;
    request.query.clear();
    if (question == std::string::npos) return true;
    std::string_view rest = std::string_view(target).substr(question + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        std::string name, value;
        if (!decode(pair.substr(0, equals), true, name)) return false;
        if (equals != std::string_view::npos && !decode(pair.substr(equals + 1), true, value)) return false;
        // A repeated name keeps each of its values in order of arrival, and a name without '=' is
        // stored with empty text.
        request.query.emplace(std::move(name), std::move(value));
    }
    return true;
}

}  // namespace backend
