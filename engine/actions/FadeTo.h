// FadeTo: changes its target's opacity to a value over the duration.
//
// Its reverse fades back to the opacity this action last started from, read
// when the reverse starts, so `Sequence::create({to, to->reverse()})` fades
// and comes back; a reverse whose action never ran keeps the opacity it
// finds. The reverse retains the action it undoes.
#pragma once

#include <cstdint>

#include "actions/IntervalAction.h"

namespace engine {

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    FadeTo() = default;
    ~FadeTo() override;

    IntervalAction* copy() const override;
    IntervalAction* reverse() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t _startOpacity = 255;
    std::uint8_t _endOpacity = 255;

private:
    bool _hasStarted = false;
    FadeTo* _undone = nullptr;  // retained; the action a reverse undoes
};

}  // namespace engine
