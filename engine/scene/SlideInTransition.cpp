/*
 * Shifts both scenes sideways by the same slideOffset(), with the incoming one a window width
 * behind, so their edges stay joined for the whole transition.
 */
#include "scene/SlideInTransition.h"

#include <cmath>

#include "base/Create.h"
#include "scene/Director.h"

namespace engine {

SlideInTransition* SlideInTransition::create(float duration, Scene* scene, Edge from)
{
    return createObject<SlideInTransition>(duration, scene, from);
}

bool SlideInTransition::init(float duration, Scene* scene, Edge from)
{
    _from = from;
    return TransitionScene::init(duration, scene);
}

float SlideInTransition::slideOffset(float progress) const
{
    // Eases out: fast at first, settling gently into place.
    const float eased = std::sqrt(progress);
    const float width = Director::getInstance()->getWindowSize().width;
    return _from == Edge::left ? width * eased : -width * eased;
}

AffineTransform SlideInTransition::getInSceneTransform(float progress) const
{
    AffineTransform t;
    const float width = Director::getInstance()->getWindowSize().width;
    // From the left, with width 800 and progress 0.25, the offset is 800 * 0.5 = 400: the old
    // scene stands at 400 and the new one at -400, reaching 0 at progress 1.
    t.tx = slideOffset(progress) + (_from == Edge::left ? -width : width);
    return t;
}

AffineTransform SlideInTransition::getOutSceneTransform(float progress) const
{
    AffineTransform t;
    t.tx = slideOffset(progress);
    return t;
}

}  // namespace engine
