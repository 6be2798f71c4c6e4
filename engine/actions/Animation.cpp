/*
 * Builds the frame list, taking one hold per entry that the destructor gives back.
 */
#include "actions/Animation.h"

#include "base/Create.h"
#include "scene/SpriteFrame.h"

namespace engine {

Animation* Animation::create()
{
    return createObject<Animation>();
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit)
{
    return createObject<Animation>(frames, delayPerUnit);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit)
{
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    _delayPerUnit = delayPerUnit;
    return true;
}

Animation::~Animation()
{
    for (SpriteFrame* frame : _frames) frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    // Null frames are dropped and add no time: two frames and a null at 0.1 seconds each last 0.2
    // seconds.
    if (frame) _frames.push_back(retained(frame));
}

}  // namespace engine
