/*
 * Maps names to animations and holds one reference on each, taken in addAnimation and given back
 * on removal or destruction. The shared instance is made on first request and again after
 * destroyInstance.
 */
#include "resources/AnimationCache.h"

#include "actions/Animation.h"

namespace engine {

namespace {
AnimationCache* instance = nullptr;
}  // namespace

AnimationCache* AnimationCache::getInstance()
{
    if (!instance) instance = new AnimationCache();
    return instance;
}

void AnimationCache::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

AnimationCache::~AnimationCache()
{
    removeAllAnimations();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (!animation) return;
    // Retained before the old entry goes: adding the same animation again under its name could
    // otherwise free it in between.
    animation->retain();
    removeAnimation(name);
    _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    auto it = _animations.find(name);
    // Borrowed: the caller gets no reference of its own.
    return it == _animations.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name)
{
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    it->second->release();
    _animations.erase(it);
}

void AnimationCache::removeAllAnimations()
{
    for (auto& [name, animation] : _animations) animation->release();
    _animations.clear();
}

}  // namespace engine
