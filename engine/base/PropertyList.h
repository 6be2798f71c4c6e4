// PropertyList: XML property lists to and from dictionaries, arrays and
// strings. Every leaf becomes a String holding its text as written:
// <integer>5</integer> is "5", <real>2.5</real> is "2.5", <true/> is "true"
// and <false/> is "false"; dates and data keep their text. Dictionaries keep
// the file's key order. What is created is autoreleased. A malformed list
// gives null and one log line naming the source and the problem.
#pragma once

#include <string>
#include <string_view>

#include "base/Ref.h"

namespace engine {

class Array;
class Dictionary;

class PropertyList {
public:
    // The file is found as FileUtils::fullPathForFilename finds it.
    static Dictionary* createDictionaryFromFile(const std::string& name);
    static Array* createArrayFromFile(const std::string& name);
    // `source` names the data in log lines.
    static Ref* createFromData(std::string_view data, const std::string& source);
    static Dictionary* createDictionaryFromData(std::string_view data, const std::string& source);

    // Writes dictionaries, arrays and strings; every string as <string>, so
    // reading the result back gives the same texts. Other objects are left out.
    static std::string toXml(const Ref* root);
    // Atomic, as FileUtils::writeStringToFile.
    static bool writeToFile(const Ref* root, const std::string& path);
};

}  // namespace engine
