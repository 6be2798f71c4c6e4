// AnimationCache: frame animations kept by name (retained) so that screens
// build each one once and share it. Main thread only.
#pragma once

#include <map>
#include <string>

namespace engine {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    AnimationCache() = default;
    ~AnimationCache();
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    // Replaces any animation of that name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none of that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

private:
    std::map<std::string, Animation*> _animations;  // retained
};

}  // namespace engine
