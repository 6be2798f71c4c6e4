// What the page can read of the game, for its tests: the picture's size, the
// screen on show and whether it is still sliding in, where the buttons of an
// open host dialog are, how many engine assertions have failed, which screen
// is on top (a result or a notice laid over the game), where a press on a
// picture lands (as the program's own player finds it); on the game screen
// the train, its close-door button and the score so far, and each passenger's
// queue, what it is doing and the point a finger grabs it by. The browser has
// no other way into the model, and a test that plays a stage with real
// touches must know when the doors can close, where a passenger stands and
// where it went.
// Read only: a test answers with touches, as a player does.
#include <emscripten.h>

#include <string>

#include "base/AssertReporter.h"
#include "base/Format.h"
#include "base/OrderedSet.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "game/GameSnapshot.h"
#include "game/Passenger.h"
#include "host/HostOverlay.h"
#include "scene/Director.h"
#include "shell/ClassName.h"
#include "ScreenPictures.h"

namespace {

std::string describePassenger(const GameLayer& screen, const Passenger& passenger,
                              const GameSnapshot::Rider& seen)
{
    // The finger takes a passenger a little below the middle of its picture
    // (its hit box is the middle of the lower part); window pixels, y down.
    const engine::Node* parent = passenger.getParent();
    const engine::Rect box = passenger.getBoundingBox();
    const engine::Vec2 grab =
        parent ? parent->convertToWorldSpace({box.getMidX(), box.getMinY() + 0.45f * box.size.height})
               : engine::Vec2{};
    const float height = engine::Director::getInstance()->getWindowSize().height;
    return engine::formatText(
        "{\"id\":%llu,\"queue\":%d,\"mode\":%d,\"state\":%d,\"settled\":%s,\"bad\":%s,\"held\":%s,"
        "\"onPlatform\":%s,\"leaving\":%s,\"withStaff\":%s,\"grab\":[%.2f,%.2f]}",
        static_cast<unsigned long long>(passenger.getId()), passenger.queueNo, passenger.mode, passenger.state,
        passenger.settled ? "true" : "false", passenger.bad ? "true" : "false",
        passenger.touchId != 0 ? "true" : "false", parent == screen.getPlatformLayer() ? "true" : "false",
        seen.isLeaving ? "true" : "false", seen.isWithStaff ? "true" : "false", grab.x, height - grab.y);
}

// The centres of the buttons of the host's dialogs on show, window pixels, y down.
std::string describeDialogButtons(const engine::Director& director)
{
    std::string text = "[";
    const char* separator = "";
    const float height = director.getWindowSize().height;
    if (const engine::Node* overlays = director.getOverlay()) {
        for (const engine::Node* node : overlays->getChildren()) {
            const auto* dialog = dynamic_cast<const engine::HostOverlay*>(node);
            if (!dialog) continue;
            for (std::size_t i = 0; i < dialog->getButtonCount(); ++i) {
                const engine::Vec2 centre = dialog->getButtonCenter(static_cast<int>(i));
                text += separator + engine::formatText("[%.2f,%.2f]", centre.x, height - centre.y);
                separator = ",";
            }
        }
    }
    return text + "]";
}

}  // namespace

// JSON: {"picture":[w,h],"scene":name,"inTransition":b,"assertions":n,"top":name,
// "dialogButtons":[[x,y],...],"playing":b,"trainState":n,"train":[index,of],"doorsShownOpen":b,
// "alighting":n,"dueOut":seconds,"queued":n,"closeDoor":[x,y] or null,"closeDoorLit":b,"staffFree":b,
// "score":[carried %,satisfaction,delay seconds],"layoutWidth":w,"passengers":[...]},
// without the game's fields away from the game screen. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dwellDescribeGame()
{
    static std::string text;
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size window = director->getWindowSize();
    const engine::Scene* scene = director->getRunningScene();
    text = engine::formatText("{\"picture\":[%.0f,%.0f],\"scene\":\"%s\",\"inTransition\":%s", window.width,
                              window.height, scene ? engine::sceneName(*scene).c_str() : "",
                              director->isInTransition() ? "true" : "false");
    std::string top;
    ScreenPictures::topScreen(&top);
    text += engine::formatText(",\"assertions\":%zu", engine::AssertReporter::getInstance()->getCount());
    text += ",\"top\":\"" + top + "\",\"dialogButtons\":" + describeDialogButtons(*director);
    const GameLayer* screen = GameLayer::sharedGame();
    if (screen && screen->getGame()) {
        const GameSnapshot seen = screen->snapshot();
        const Game& game = *screen->getGame();
        // Seconds until the train is due out, and how many stand in the queues to board it.
        const float dueOut = static_cast<float>(seen.trainComing + seen.trainWaiting) - seen.cycleTime;
        int queued = 0;
        for (int q = 0; q < 4 * seen.carCount; ++q) queued += seen.queueLength[q];
        int alighting = 0;
        for (int car = 0; car < seen.carCount; ++car)
            alighting += seen.alightingCount[car][0] + seen.alightingCount[car][1];
        std::string closeDoor = "null";
        if (seen.closeDoorButton) {
            const engine::Vec2 at = ScreenPictures::windowCentre(seen.closeDoorButton);
            closeDoor = engine::formatText("[%.2f,%.2f]", at.x, window.height - at.y);
        }
        text += engine::formatText(
            ",\"playing\":%s,\"trainState\":%d,\"train\":[%d,%d],\"doorsShownOpen\":%s,\"alighting\":%d,"
            "\"dueOut\":%.2f,\"queued\":%d,\"closeDoor\":%s,\"closeDoorLit\":%s,\"staffFree\":%s,"
            "\"score\":[%d,%.0f,%.0f],"
            "\"layoutWidth\":%.2f,\"passengers\":[",
            seen.isPlaying ? "true" : "false", seen.trainState, game.trainIndex, game.getTotalRound(),
            seen.isDoorsShownOpen ? "true" : "false", alighting, dueOut, queued, closeDoor.c_str(),
            seen.isCloseDoorLit ? "true" : "false", seen.isStaffFree ? "true" : "false", game.percent(),
            game.satisfaction, game.totalDelay, seen.layoutWidth);
        // The snapshot's riders are the model's passengers, in the model's order.
        const char* separator = "";
        std::size_t i = 0;
        for (engine::Ref* object : *game.getPassengers()) {
            text += separator +
                    describePassenger(*screen, *static_cast<const Passenger*>(object), seen.passengers[i++]);
            separator = ",";
        }
        text += "]";
    }
    text += "}";
    return text.c_str();
}

// JSON: [x,y], window pixels with y down, where a press on the picture `name`
// lands on the screen on top; null when it is not on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dwellFindPress(const char* name)
{
    static std::string text;
    engine::Vec2 at;
    engine::Node* top = ScreenPictures::topScreen();
    if (!name || !top || !ScreenPictures::findPress(top, name, at)) return "null";
    const float height = engine::Director::getInstance()->getWindowSize().height;
    text = engine::formatText("[%.2f,%.2f]", at.x, height - at.y);
    return text.c_str();
}
