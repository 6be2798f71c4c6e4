// String: an immutable text held as an engine object, the leaf value of
// property lists, stores and JSON conversions. Numbers are read with the C
// library's rules ("2.5" as an integer is 2, "" is 0) in the "C" locale.
#pragma once

#include <string>

#include "base/Ref.h"

namespace engine {

class String : public Ref {
public:
    static String* create(std::string text);
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    String() = default;
    bool init(std::string text);

    const std::string& getText() const { return _text; }
    std::size_t length() const { return _text.size(); }
    bool isEqual(const String* other) const { return other && other->_text == _text; }

    // atoi: leading blanks, an optional sign, then digits; anything else ends
    // the number. Out-of-range values saturate instead of being undefined.
    int intValue() const { return toInt(_text); }
    // atof: decimal or hexadecimal, "inf" and "nan" included; "" is 0.
    double doubleValue() const { return toDouble(_text); }
    float floatValue() const { return static_cast<float>(doubleValue()); }
    // True for "true" and "yes" (any case) and for any text that reads as a
    // non-zero number.
    bool boolValue() const;

    // The same rules for texts that are not String objects.
    static int toInt(const std::string& text);
    static double toDouble(const std::string& text);
    // A number at the start of [begin, end), as std::from_chars reads it;
    // where it ends, or null when none starts there.
    static const char* readFloat(const char* begin, const char* end, float& value);

private:
    std::string _text;
};

}  // namespace engine
