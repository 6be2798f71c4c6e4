/*
 * Wraps an inner action that is never stepped itself: it receives start, stop and update from the
 * wrapper, with the time bent by the curve. The duration is the inner action's own.
 */
#include "actions/Ease.h"

#include <cmath>
#include <numbers>

#include "base/Create.h"

namespace engine {

namespace {
constexpr float pi = std::numbers::pi_v<float>;

// Running backwards along f needs the curve 1 - f(1 - t), which turns each in curve into its out
// curve. The in-out curve is its own mirror.
Easing mirrored(Easing easing)
{
    switch (easing) {
        case Easing::exponentialIn:
            return Easing::exponentialOut;
        case Easing::exponentialOut:
            return Easing::exponentialIn;
        case Easing::exponentialInOut:
            return Easing::exponentialInOut;
        case Easing::sineIn:
            return Easing::sineOut;
        case Easing::sineOut:
            return Easing::sineIn;
        case Easing::elasticIn:
            return Easing::elasticOut;
        case Easing::elasticOut:
            return Easing::elasticIn;
    }
    return easing;
}
}  // namespace

Ease* Ease::create(IntervalAction* action, Easing easing, float period)
{
    return createObject<Ease>(action, easing, period);
}

bool Ease::init(IntervalAction* action, Easing easing, float period)
{
    // The elastic curves divide by the period, so zero is refused, whichever curve is chosen.
    if (!action || period <= 0) return false;
    _inner = retained(action);
    _easing = easing;
    _period = period;
    return IntervalAction::init(action->getDuration());
}

Ease::~Ease()
{
    releaseAndClear(_inner);
}

float Ease::apply(Easing easing, float t, float period)
{
    // The end points are pinned: curves that only approach 0 or 1 would
    // leave an action a hair short of its end value.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (easing) {
        case Easing::exponentialIn:
            return std::exp2(10 * (t - 1));
        case Easing::exponentialOut:
            return 1 - std::exp2(-10 * t);
        case Easing::exponentialInOut:
            // Two half-size curves joined at 0.5: t = 0.25 gives about 0.016 and t = 0.75 about
            // 0.984.
            return t < 0.5f ? 0.5f * std::exp2(10 * (2 * t - 1)) : 0.5f * (2 - std::exp2(-10 * (2 * t - 1)));
        case Easing::sineIn:
            return 1 - std::cos(t * pi / 2);
        case Easing::sineOut:
            return std::sin(t * pi / 2);
        case Easing::elasticIn: {
            // The quarter-period shift makes the wave peak at u = 0, so the curve meets 1 at the
            // end. It dips below 0 on the way.
            const float s = period / 4;
            const float u = t - 1;
            return -std::exp2(10 * u) * std::sin((u - s) * 2 * pi / period);
        }
        case Easing::elasticOut: {
            // Overshoots 1: with period 0.3, t = 0.15 gives about 1.35, so the inner action can
            // see times outside 0 to 1.
            const float s = period / 4;
            return std::exp2(-10 * t) * std::sin((t - s) * 2 * pi / period) + 1;
        }
    }
    return t;
}

IntervalAction* Ease::copy() const
{
    return create(_inner->copy(), _easing, _period);
}

IntervalAction* Ease::reverse() const
{
    IntervalAction* back = _inner->reverse();
    // An inner action without a reverse leaves the ease without one too.
    return back ? create(back, mirrored(_easing), _period) : nullptr;
}

void Ease::start(Node* target)
{
    IntervalAction::start(target);
    // The manager knows only the wrapper, so the inner action gets its target here.
    _inner->start(target);
}

void Ease::stop()
{
    _inner->stop();
    IntervalAction::stop();
}

void Ease::update(float t)
{
    _inner->update(apply(_easing, t, _period));
}

}  // namespace engine
