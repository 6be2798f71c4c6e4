// NextScreenPictures: the pictures that the screens a screen leads to load
// first, decoded ahead on the texture cache's loading thread while the player
// looks at that screen, so that the next one opens within a frame. A table of
// file names; one missing from it only costs its decoding on the press.
#pragma once

#include <string>

class NextScreenPictures {
public:
    // Queues the pictures of the screens that `screenClass` leads to.
    static void preloadAfter(const std::string& screenClass);
};
