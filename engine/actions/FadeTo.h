// FadeTo: changes its target's opacity to a value over the duration.
#pragma once

#include <cstdint>

#include "actions/IntervalAction.h"

namespace engine {

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);

    IntervalAction* copy() const override;
    void start(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t _startOpacity = 255;
    std::uint8_t _endOpacity = 255;
};

}  // namespace engine
