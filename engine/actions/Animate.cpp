/*
 * Turns the normalised time passed to update into a frame index and hands the sprite a frame only
 * when that index changes. start finds the sprite and resets the index, so it has to run before
 * update. A copy is built on the same Animation, a reverse on a new one.
 */
#include "actions/Animate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actions/Animation.h"
#include "base/Create.h"
#include "scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation)
{
    return createObject<Animate>(animation);
}

bool Animate::init(Animation* animation)
{
    if (!animation) return false;
    _animation = retained(animation);
    return IntervalAction::init(animation->getDuration());
}

Animate::~Animate()
{
    releaseAndClear(_animation);
}

IntervalAction* Animate::copy() const
{
    return create(_animation);
}

IntervalAction* Animate::reverse() const
{
    std::vector<SpriteFrame*> frames(_animation->getFrames().rbegin(), _animation->getFrames().rend());
    return create(Animation::create(frames, _animation->getDelayPerUnit()));
}

void Animate::start(Node* target)
{
    IntervalAction::start(target);
    _sprite = target ? target->asSprite() : nullptr;
    // No frame has index -1, so the first update after each start sets a frame.
    _shownIndex = -1;
}

void Animate::update(float t)
{
    const auto& frames = _animation->getFrames();
    if (!_sprite || !getTarget() || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    // With 4 frames, t = 0.6 gives floor(2.4) = 2.
    const int index = t >= 1 ? count - 1 : std::clamp(static_cast<int>(std::floor(t * count)), 0, count - 1);
    if (index == _shownIndex) return;
    _shownIndex = index;
    _sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)]);
}

}  // namespace engine
