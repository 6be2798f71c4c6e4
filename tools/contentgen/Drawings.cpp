/*
 * Looks up how a kind is drawn and checks a manifest's recipes against what the drawings know.
 * Both jobs share one table, built on first use by the add...Drawings functions and constant from
 * then on. checkRecipes walks the atlas frames and the single pictures and hands each to
 * checkItem, which prints a line to stderr per problem. The DrawContext helpers read recipe fields
 * and return a fallback or an empty string when a field is absent.
 */
#include "Drawings.h"

#include "Shapes.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace contentgen {

double DrawContext::number(const std::string& key, double fallback) const
{
    auto it = p.find(key);
    if (it == p.end()) return fallback;
    if (it->is_number()) return it->get<double>();
    // Text goes through atof: "12px" gives 12, and text with no leading number gives 0, not the
    // fallback.
    if (it->is_string()) return std::atof(it->get<std::string>().c_str());
    return fallback;
}

std::string DrawContext::rec(const std::string& key) const
{
    // value() returns a copy, or an empty object when the recipe has no "rec"; the const reference
    // keeps that copy alive to the end of the method.
    const Json& record = p.value("rec", Json::object());
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

namespace {

const DrawingTable& drawings()
{
    static const DrawingTable table = [] {
        DrawingTable t;
        addTextDrawings(t);
        addIconDrawings(t);
        addPeopleDrawings(t);
        addPlatformDrawings(t);
        addTrainDrawings(t);
        addSceneDrawings(t);
        return t;
    }();
    return table;
}

bool checkItem(const Item& item, const Looks& looks)
{
    auto it = drawings().find(item.kind);
    if (it == drawings().end()) {
        std::fprintf(stderr, "contentgen: manifest entry %s has an unknown drawing kind \"%s\"\n",
                     item.name.c_str(), item.kind.c_str());
        return false;
    }
    bool ok = true;
    for (const auto& [field, names] : it->second.choices) {
        auto value = item.params.find(field);
        if (value == item.params.end()) continue;
        // A value that is not a string fails here too, so the message below prints it with dump().
        if (value->is_string() && names.count(value->get<std::string>())) continue;
        std::string known;
        for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "contentgen: manifest entry %s (%s) has an unknown %s %s; known: %s\n",
                     item.name.c_str(), item.kind.c_str(), field.c_str(), value->dump().c_str(),
                     known.c_str());
        ok = false;
    }
    const std::string action = actionRecipeOf(item);
    if (!action.empty() && !looks.action(action)) {
        std::fprintf(
            stderr,
            "contentgen: manifest entry %s (%s) is drawn from the action \"%s\", which looks.actions lacks\n",
            item.name.c_str(), item.kind.c_str(), action.c_str());
        ok = false;
    }
    // A pictogram is named by "icon", in the recipe or in one of its rows (panels).
    std::vector<const Json*> icons;
    if (item.params.contains("icon")) icons.push_back(&item.params["icon"]);
    auto rows = item.params.find("rows");
    if (rows != item.params.end() && rows->is_array()) {
        for (const Json& row : *rows) {
            if (row.is_object() && row.contains("icon")) icons.push_back(&row["icon"]);
        }
    }
    for (const Json* icon : icons) {
        if (icon->is_string() && isIconName(icon->get<std::string>())) continue;
        std::fprintf(stderr, "contentgen: manifest entry %s (%s) names an unknown icon %s\n",
                     item.name.c_str(), item.kind.c_str(), icon->dump().c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

DrawFunction findDrawing(const std::string& kind)
{
    auto it = drawings().find(kind);
    return it == drawings().end() ? nullptr : it->second.draw;
}

bool checkRecipes(const Manifest& manifest)
{
    bool ok = true;
    for (const AtlasRecipe& atlas : manifest.atlases()) {
        // checkItem stands left of && so that it still runs, and reports, after an earlier item
        // has failed.
        for (const Item& item : atlas.frames) ok = checkItem(item, manifest.looks()) && ok;
    }
    for (const Item& item : manifest.pictures()) ok = checkItem(item, manifest.looks()) && ok;
    return ok;
}

}  // namespace contentgen
