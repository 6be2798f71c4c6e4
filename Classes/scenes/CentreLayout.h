// CentreLayout: the pieces the customer service centre and the screens it
// leads to share: a full-window picture, the top bar with
// its title, the emblem total and the atlases they draw from. Static
// helpers; what they make is added to the parent given, which owns it.
#pragma once

#include <string>

#include "base/Geometry.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

class ScreenAtlases;

class CentreLayout {
public:
    static engine::Size window();

    // The frames every screen of the centre uses ("common"), and the centre's
    // own ("p24"), added to the atlases of the screen that draws from them.
    static void loadCommonAtlas();
    static void loadCentreAtlas(ScreenAtlases& atlases);

    // A picture file with its top-left corner at the window's top-left.
    static engine::Sprite* addBackground(engine::Node* parent, const std::string& file);
    // "android_img_upper.png" at the top, raised by one unit, with the title
    // frame in its middle; returns the bar's height (0 when it is missing).
    static float addTopBar(engine::Node* parent, const std::string& titleFrame);
    // The emblem icon and the "KABELU.TTF" total at the right of the top bar.
    static engine::Label* addEmblemTotal(engine::Node* parent, float barHeight);
    // A frame sprite added at `position`; null (after the missing-frame assertion) when absent.
    static engine::Sprite* addFrame(engine::Node* parent, const std::string& frame, engine::Vec2 position,
                                    int z = 0);
};
