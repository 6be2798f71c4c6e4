// Shapes: the small vector pictograms (faces, crowns, clocks, locks, emblems, arrows, ...) that
// icons, buttons and panels share, each drawn into a box of the canvas.
#pragma once

#include "Drawings.h"

namespace contentgen {

// True for a name drawIcon draws (the manifest's icon names are checked against it at load).
bool isIconName(const std::string& name);
// Draws the named pictogram into the box; unknown names draw a question mark disc.
void drawIcon(Canvas& c, const DrawContext& d, const std::string& name, double x, double y, double w,
              double h);
Rgba palette(const DrawContext& d, const std::string& name);
// The finished style's rounded body: fill, a light band along the top and a shade band along the
// bottom (both kept inside the outline), then the ink outline. Menus and game pieces share it.
void drawBandedBox(Canvas& c, const DrawContext& d, double x, double y, double w, double h, double r,
                   const Rgba& fill, double outlineWidth);
// A text in the picture's language, or Chinese over English when the picture serves both.
void drawLabel(Canvas& c, const DrawContext& d, const Json& text, double x, double y, double w, double h,
               TextStyle style);

}  // namespace contentgen
