// TouchDispatcher: routes the shell's touch sets to registered delegates.
// Targeted delegates go first, one touch at a time, lower priority number
// first (equal priorities in order of registration); a claimed touch's later
// phases go only to its claimer, and a claimer that swallows keeps the touch
// from every delegate after it until the touch ends, even if the claimer is
// removed meanwhile. Standard delegates then get what is left of the set, in
// the same priority order. Touches that begin during a scene transition
// reach nobody, through to their end.
//
// Delegates are borrowed: whoever registers one removes it before it dies.
// A delegate that is also a Ref is retained while a dispatch is running, so
// a handler may remove (and free) itself or others mid-dispatch. Delegates
// added during a dispatch take part from the next one on; delegates removed
// during a dispatch get nothing more from it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Geometry.h"

namespace engine {

class Ref;
class Touch;
class StandardTouchDelegate;
class TargetedTouchDelegate;

class TouchDispatcher {
public:
    static TouchDispatcher* getInstance();
    static void destroyInstance();

    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Adding a delegate that is already registered changes nothing.
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeStandardDelegate(StandardTouchDelegate* delegate);
    void removeTargetedDelegate(TargetedTouchDelegate* delegate);
    void removeAllDelegates();

    bool hasStandardDelegate(const StandardTouchDelegate* delegate) const;
    bool hasTargetedDelegate(const TargetedTouchDelegate* delegate) const;

    // Fed by the shell. A cancelled set is delivered as a cancel, never as an end.
    void touchesBegan(const std::vector<Touch*>& touches);
    void touchesMoved(const std::vector<Touch*>& touches);
    void touchesEnded(const std::vector<Touch*>& touches);
    void touchesCancelled(const std::vector<Touch*>& touches);
    // The pointer moved with no button down: targeted delegates are asked in
    // priority order, the first to show a hover covers the rest; then every
    // standard delegate is told.
    void pointerMoved(const Vec2& location);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };

    struct Handler {
        int priority = 0;
        StandardTouchDelegate* standard = nullptr;
        TargetedTouchDelegate* targeted = nullptr;
        Ref* object = nullptr;  // the delegate as a Ref, when it is one
        bool swallowsTouches = false;
        bool isRemoved = false;
        std::vector<Touch*> claimedTouches;  // retained

        bool hasClaimed(const Touch* touch) const;
        void dropClaim(Touch* touch);
        void dropAllClaims();
    };
    using HandlerList = std::vector<std::shared_ptr<Handler>>;

    static void insertByPriority(HandlerList& list, std::shared_ptr<Handler> handler);
    void dispatch(const std::vector<Touch*>& touches, Phase phase);
    bool dispatchTargeted(Handler& handler, Touch* touch, Phase phase);
    static void dispatchStandard(Handler& handler, const std::vector<Touch*>& touches, Phase phase);

    HandlerList _targeted;
    HandlerList _standard;
    std::vector<Touch*> _swallowedTouches;  // retained until they end
};

}  // namespace engine
