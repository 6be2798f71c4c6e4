// RenderQueue: the quads of one frame in drawing order (later ones on top).
// Nodes add to it while they are visited; a RenderDevice reads it. Owns its
// quads; the textures they name are borrowed and stay alive for the frame.
#pragma once

#include <vector>

#include "scene/DrawQuad.h"

namespace engine {

class RenderQueue {
public:
    // Stamps the current clip on the quad.
    void add(const DrawQuad& quad);
    const std::vector<DrawQuad>& getQuads() const { return _quads; }
    std::size_t size() const { return _quads.size(); }
    void clear();

    // Quads added until the matching popClip are cut to `rect` (window
    // pixels), intersected with any clip already in force.
    void pushClip(const Rect& rect);
    void popClip();

private:
    std::vector<DrawQuad> _quads;
    std::vector<Rect> _clips;
};

}  // namespace engine
