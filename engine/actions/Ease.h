// Ease: runs an interval action (retained) along an easing curve: the
// inner action sees f(t) for the ease's time t. Every curve has f(0) = 0
// and f(1) = 1 exactly.
#pragma once

#include "actions/IntervalAction.h"

namespace engine {

enum class Easing {
    exponentialIn,
    exponentialOut,
    exponentialInOut,
    sineIn,
    sineOut,
    elasticIn,
    elasticOut,
};

class Ease : public IntervalAction {
public:
    // `period` shapes the elastic curves only.
    static Ease* create(IntervalAction* action, Easing easing, float period = 0.3f);
    bool init(IntervalAction* action, Easing easing, float period);
    ~Ease() override;

    static float apply(Easing easing, float t, float period = 0.3f);

    IntervalAction* copy() const override;
    // The reversed inner action along the mirrored curve (in becomes out).
    IntervalAction* reverse() const override;
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    IntervalAction* _inner = nullptr;  // retained
    Easing _easing = Easing::sineIn;
    float _period = 0.3f;
};

}  // namespace engine
