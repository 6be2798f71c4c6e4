// ResultScene presentation: the elements slide in one after another, then the
// counters count up frame by frame and the buttons come in.
#include "scenes/ResultScene.h"

#include "actions/CallFunc.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Format.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"

namespace {

constexpr const char* tickSound = "result_display.mp3";

}  // namespace

// Works as a chain: it shows one element, and the end of that element's 0.3 second slide calls it
// again for the next. Once stage reaches elementCount it schedules update, which runs countUp.
void ResultScene::runAction()
{
    const float r = designScale();
    while (stage < elementCount) {
        // Elements are found by tag, from 0 to elementCount - 1. A tag without a child is passed
        // over at once, with no pause in the chain; stage has moved on by then, so the loop cannot
        // stick.
        engine::Node* element = getChildByTag(stage);
        const bool isMedal = stage < 3;
        ++stage;
        if (!element) continue;
        element->setVisible(true);
        element->runAction(engine::Sequence::create(
            {engine::MoveBy::create(0.3f, {0, -20 * r}), engine::CallFunc::create(this, engine::selector(&ResultScene::runAction))}));
        if (isMedal) engine::AudioEngine::getInstance()->playEffect(tickSound);
        return;
    }
    scheduleUpdate();
}

void ResultScene::update(float dt)
{
    engine::AudioEngine::getInstance()->playEffect(tickSound);
    countUp();
}

// A state machine on stage, which runs on from the slides: step 0 counts the delay, 1 the
// percentage, 2 shows the coin icon and face, 3 the coins, 7 the buttons. A later step begins on
// the next frame at the earliest.
void ResultScene::countUp()
{
    const int N = elementCount;
    const int step = stage - N;
    if (step == 0) {
        // Longer delays count faster: 125 adds 125 / 60 + 1 = 3 a frame and ends on the 42nd, when
        // 126 is cut back to 125. A delay of 0 ends on the first frame.
        shownDelay += static_cast<float>(static_cast<int>(delay / 60) + 1);
        if (shownDelay > delay) {
            shownDelay = delay;
            ++stage;
            if (!rules[0].isDelayMet(delay)) delayFail->setVisible(true);
        }
        delayLabel->setString(engine::formatText("+%.1fs", static_cast<double>(shownDelay)));
    } else if (step == 1) {
        shownPercent += 2;
        // The last step lands on the share itself, odd or even.
        if (shownPercent > percent) {
            shownPercent = percent;
            ++stage;
            if (!rules[0].isPercentMet(percent)) carriedFail->setVisible(true);
        }
        carriedLabel->setString(engine::formatText("%d%%", shownPercent));
    } else if (step == 2) {
        ++stage;
        coinIcon->setVisible(true);
        face->setVisible(true);
        if (!rules[0].isSatisfactionMet(static_cast<float>(satisfaction))) satisfactionFail->setVisible(true);
    } else if (step == 3 || step == 6) {
        // The stride grows with the amount shown: 1 below 60, 2 from 60, 3 from 120.
        shownCoins += shownCoins / 60 + 1;
        if (shownCoins > coins) {
            shownCoins = coins;
            ++stage;
        }
        coinLabel->setString(engine::formatText("x%d", shownCoins));
    } else if (step == 4) {
        // Jumps over step 5. Step 6 then runs the coin branch once more, overshoots at once, is
        // cut back to coins and moves on to step 7.
        stage = N + 6;
    } else if (step == 7) {
        const float r = designScale();
        for (SpriteButton* button : {restButton, nextButton}) {
            if (!button) continue;
            button->setVisible(true);
            button->runAction(engine::MoveBy::create(0.3f, {0, -20 * r}));
        }
        // From here areButtonsShown is true, and the next frame ends the updates.
        ++stage;
    } else {
        unscheduleUpdate();
    }
}
