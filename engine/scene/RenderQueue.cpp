/*
 * Collects quads in call order and stamps each with the innermost clip; pushClip() stores
 * ready-made intersections, so add() needs only the top of the stack.
 */
#include "scene/RenderQueue.h"

#include <algorithm>

namespace engine {

void RenderQueue::add(const DrawQuad& quad)
{
    _quads.push_back(quad);
    if (!_clips.empty()) {
        _quads.back().isClipped = true;
        _quads.back().clip = _clips.back();
    }
}

void RenderQueue::clear()
{
    _quads.clear();
    _clips.clear();
}

void RenderQueue::pushClip(const Rect& rect)
{
    Rect clip = rect;
    if (!_clips.empty()) {
        const Rect& outer = _clips.back();
        const float minX = std::max(clip.getMinX(), outer.getMinX());
        const float minY = std::max(clip.getMinY(), outer.getMinY());
        const float maxX = std::min(clip.getMaxX(), outer.getMaxX());
        const float maxY = std::min(clip.getMaxY(), outer.getMaxY());
        // Clips covering x 0 to 100 and x 80 to 130 leave x 80, width 20. Rectangles that do not
        // meet give size 0 instead of a negative one.
        clip = {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
    }
    _clips.push_back(clip);
}

void RenderQueue::popClip()
{
    if (!_clips.empty()) _clips.pop_back();
}

}  // namespace engine
