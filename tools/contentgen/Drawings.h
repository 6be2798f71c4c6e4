// Drawings: the table of drawing kinds. Each kind draws one manifest item onto a canvas of the
// item's size, reading its recipe (params) and the shared palette and passenger looks.
#pragma once

#include "Canvas.h"
#include "Looks.h"
#include "Manifest.h"
#include "Palette.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace contentgen {

struct DrawContext {
    const Item& item;
    const Json& p;           // the recipe
    const std::string lang;  // "zh", "en", "" (both, Chinese first) or "en-first" (both, English first)
    const Palette& palette;
    const Looks& looks;
    Rgba colour(const std::string& key, const std::string& fallback) const
    {
        return palette[p.value(key, fallback)];
    }
    double number(const std::string& key, double fallback) const;
    std::string text(const std::string& key) const { return textFor(p.value(key, Json()), lang); }
    std::string rec(const std::string& key) const;
};

using DrawFunction = void (*)(Canvas&, const DrawContext&);

// One drawing kind: how it draws, and the recipe fields that choose one of its variants by name
// ("style", "plate", "side", ...) with every name it knows. The drawing compares the names it is
// given; checkRecipes makes sure, at load, that it is never given one it does not know.
struct Drawing {
    using Choices = std::map<std::string, std::set<std::string>>;
    Drawing() = default;
    Drawing(DrawFunction draw_, Choices choices_ = {}) : draw(draw_), choices(std::move(choices_)) {}
    DrawFunction draw = nullptr;
    Choices choices;
};
using DrawingTable = std::map<std::string, Drawing>;

// Null when no drawing of that kind exists.
DrawFunction findDrawing(const std::string& kind);
// False, with one log line per problem, when an item of the manifest has a kind no drawing has or
// names a variant its drawing does not know.
bool checkRecipes(const Manifest& manifest);

// The entry of the manifest's action table a passenger or staff frame is drawn from; empty for
// the other kinds.
std::string actionRecipeOf(const Item& item);

void addTextDrawings(DrawingTable& table);
void addIconDrawings(DrawingTable& table);
void addPeopleDrawings(DrawingTable& table);
void addPlatformDrawings(DrawingTable& table);
void addTrainDrawings(DrawingTable& table);
void addSceneDrawings(DrawingTable& table);

}  // namespace contentgen
