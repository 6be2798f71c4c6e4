// Manifest: content/art/manifest read and expanded against the settings bundle into the flat
// list of pictures to draw: every atlas frame and every picture file, each with its recipe.
#pragma once

#include "Bundle.h"
#include "Looks.h"

#include <string>
#include <vector>

namespace contentgen {

// One picture to draw. `params` is the recipe: the manifest entry with its placeholders filled,
// plus "lang" ("zh", "en" or "" for a picture shown in both languages) and "rec" (the record).
struct Item {
    std::string name;   // frame name, or the picture file's path under the asset folder
    std::string atlas;  // atlas stem, empty for a picture file
    std::string kind;   // drawing kind
    int width = 0;
    int height = 0;
    Json params;
    std::string hash;  // of the recipe and the program that draws it
};

// One atlas to draw: its stem and the recipe of each of its frames.
struct AtlasRecipe {
    std::string name;
    std::vector<Item> frames;
};

class Manifest {
public:
    // False (with one log line per problem) when the file is missing or malformed.
    bool load(const std::string& path, const Bundle& bundle);
    const std::vector<AtlasRecipe>& atlases() const { return atlases_; }
    const std::vector<Item>& pictures() const { return pictures_; }
    const Json& palette() const { return palette_; }
    const Looks& looks() const { return looks_; }
    // The review previews of the game screen: {"window": [w, h], "stages": [{"stationID", "lang"}]}.
    const Json& previews() const { return previews_; }
    const Bundle& bundle() const { return *bundle_; }

private:
    bool expand(const Json& entry, const Json& outer, const std::string& atlas, std::vector<Item>& out);
    std::vector<Json> recordsOf(const Json& each) const;

    const Bundle* bundle_ = nullptr;
    std::string salt_;  // palette and looks: a change to either draws everything again
    Json sets_ = Json::object();
    Json palette_ = Json::object();
    Looks looks_;
    Json words_ = Json::object();
    Json previews_ = Json::object();
    std::vector<AtlasRecipe> atlases_;
    std::vector<Item> pictures_;
};

// Fills "{field}" and "{field|other|'literal'}" placeholders from a record.
std::string fillPlaceholders(const std::string& pattern, const Json& record);
// The text of a language: a {"zh", "en"} object (with "joined", both on one line) or a plain string.
std::string textFor(const Json& text, const std::string& lang);
std::string recipeHash(const std::string& data);

}  // namespace contentgen
