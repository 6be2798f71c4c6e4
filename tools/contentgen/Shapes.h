// Shapes: the small vector pictograms (faces, crowns, clocks, locks, emblems, arrows, ...) that
// icons, buttons and panels share, each drawn into a box of the canvas.
#pragma once

#include "Drawings.h"

namespace contentgen {

// Draws the named pictogram into the box; unknown names draw a question mark disc.
void drawIcon(Canvas& c, const DrawContext& d, const std::string& name, double x, double y,
              double w, double h);
Rgba palette(const DrawContext& d, const std::string& name);
// A text in the picture's language, or Chinese over English when the picture serves both.
void drawLabel(Canvas& c, const DrawContext& d, const Json& text, double x, double y, double w,
               double h, TextStyle style);

}  // namespace contentgen
