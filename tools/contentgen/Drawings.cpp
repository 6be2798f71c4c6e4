#include "Drawings.h"

#include <cstdlib>

namespace contentgen {

double DrawContext::number(const std::string& key, double fallback) const {
  auto it = p.find(key);
  if (it == p.end()) return fallback;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) return std::atof(it->get<std::string>().c_str());
  return fallback;
}

std::string DrawContext::rec(const std::string& key) const {
  const Json& record = p.value("rec", Json::object());
  auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

DrawFunction findDrawing(const std::string& kind) {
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
  auto it = table.find(kind);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace contentgen
