// Animation: the frames of a frame animation (retained) and the time each
// is shown. Animate runs it on a sprite; the animation cache keeps them by
// name.
#pragma once

#include <vector>

#include "base/Ref.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // Frames times delay: one run, in seconds.
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }

private:
    std::vector<SpriteFrame*> _frames;  // retained
    float _delayPerUnit = 0;
};

}  // namespace engine
