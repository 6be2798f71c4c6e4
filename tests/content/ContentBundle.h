// ContentBundle: the authored settings bundle as the content checks see it, and every asset
// name the game builds from its data (per route, stage, passenger type, souvenir, behaviour,
// page number, litter kind, rank). The art checks reuse dataDrivenNames() to prove each
// such picture exists. Owns its parsed copy of the file.
#pragma once

#include <map>
#include <string>
#include <vector>

class ContentBundle {
public:
    // One entry of a section: key -> text, in file order as read.
    using Entry = std::map<std::string, std::string>;
    // One section: entry key -> entry, with the entry keys in file order.
    struct Section {
        std::vector<std::string> order;
        std::map<std::string, Entry> entries;
    };

    // A name the game asks for: a sprite frame (looked up in the loaded atlases) or a picture
    // file (loaded by path), with where it comes from for messages.
    struct DataName {
        enum class Kind { Frame, PictureFile, Atlas };
        Kind kind;
        std::string name;
        std::string origin;
    };

    // False (and `error` set) when the file is missing or is not a plist of dictionaries and strings.
    bool load(const std::string& path, std::string& error);

    const Section& section(const std::string& name) const;
    // The "setting" section is a flat dictionary of texts.
    const Entry& settings() const;
    std::string setting(const std::string& key) const;

    std::vector<DataName> dataDrivenNames() const;

private:
    std::map<std::string, Section> sections;
    Entry flatSetting;
};
