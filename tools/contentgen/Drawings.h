// Drawings: the table of drawing kinds. Each kind draws one manifest item onto a canvas of the
// item's size, reading its recipe (params) and the shared palette and passenger looks.
#pragma once

#include "Canvas.h"
#include "Looks.h"
#include "Manifest.h"
#include "Palette.h"

#include <map>
#include <string>

namespace contentgen {

struct DrawContext {
  const Item& item;
  const Json& p;           // the recipe
  const std::string lang;  // "zh", "en" or "" (both)
  const Palette& palette;
  const Looks& looks;
  Rgba colour(const std::string& key, const std::string& fallback) const {
    return palette[p.value(key, fallback)];
  }
  double number(const std::string& key, double fallback) const;
  std::string text(const std::string& key) const { return textFor(p.value(key, Json()), lang); }
  std::string rec(const std::string& key) const;
};

using DrawFunction = void (*)(Canvas&, const DrawContext&);
using DrawingTable = std::map<std::string, DrawFunction>;

// Null when no drawing of that kind exists.
DrawFunction findDrawing(const std::string& kind);

void addTextDrawings(DrawingTable& table);
void addIconDrawings(DrawingTable& table);
void addPeopleDrawings(DrawingTable& table);
void addPlatformDrawings(DrawingTable& table);
void addTrainDrawings(DrawingTable& table);
void addSceneDrawings(DrawingTable& table);

}  // namespace contentgen
