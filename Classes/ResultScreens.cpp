// Registers the result family of screens with the runner's --scene:
// result:N:E:D:P:S:C (stage N played with emblems, delay, carried percent,
// satisfaction and coins), total:G (route G), quiz and answer (the quiz's
// explanation panel).
#include <charconv>
#include <string>
#include <vector>

#include "ScreenCatalog.h"
#include "base/Array.h"
#include "base/Log.h"
#include "data/DataManager.h"
#include "data/GameOutcome.h"
#include "data/LineData.h"
#include "data/StationData.h"
#include "data/Utils.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "scenes/QuizScene.h"
#include "scenes/ResultScene.h"
#include "scenes/TotalResultScene.h"
#include "shell/SceneRegistry.h"

namespace {

// Accepts the text only if all of it is one number that fits an int: "12" and "-3" pass, while "",
// "12x", " 12", "+12" and a number that is too large fail. After a failure value may still have
// changed ("12x" leaves 12 in it), so callers must go by the result.
bool readInteger(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// Searches the routes in list order and returns the first stage that matches, or null when there
// is no list or no match. The casts are unchecked: the list has to hold StationData, and each
// lines array LineData.
LineData* stageById(int stationId)
{
    engine::Array* routes = DataManager::getInstance()->getStationList();
    if (!routes) return nullptr;
    for (engine::Ref* route : *routes) {
        for (engine::Ref* object : *static_cast<StationData*>(route)->lines) {
            auto* line = static_cast<LineData*>(object);
            if (line->stationId == stationId) return line;
        }
    }
    return nullptr;
}

engine::Scene* resultScreen(const std::string& argument)
{
    const std::vector<std::string> parts = Utils::splitString(argument, ':');
    int values[6] = {};
    // The count is checked first, so the loop never reads past the end of parts, and it stops at
    // the first part that is not a number. For example, "3:2:15:80:90:120" becomes stage 3 with 2
    // emblems, delay 15, 80 percent, satisfaction 90 and 120 coins.
    bool isValid = parts.size() == 6;
    for (std::size_t i = 0; isValid && i < 6; ++i) isValid = readInteger(parts[i], values[i]);
    // This copies the array, so it has to come after the loop that fills it.
    const auto [stationId, emblems, delay, percent, satisfaction, coins] = values;
    if (!isValid || emblems < 0 || emblems > 3 || delay < 0 || percent < 0 || satisfaction < 0 || coins < 0) {
        engine::log("result: wants N:E:D:P:S:C (stage, emblems 0 to 3, then delay, percent, satisfaction and "
                    "coins from 0), not '%s'",
                    argument.c_str());
        return nullptr;
    }
    LineData* line = stageById(stationId);
    if (!line) {
        engine::log("result: no stage %d", stationId);
        return nullptr;
    }
    ResultScene* result = ResultScene::create();
    if (!result || !result->initWithResult(line, {emblems, delay, percent, satisfaction, coins})) return nullptr;
    // The paused game screen would lie under the board; on its own it gets
    // the board's own colour, unveiled.
    result->addChild(engine::ColorLayer::create({181, 222, 236, 255}), -1);
    result->setPosition(0, 0);
    // ResultScene goes into a plain scene here, while totalScreen returns its TotalResultScene as
    // the scene itself.
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(result);
    return scene;
}

engine::Scene* totalScreen(const std::string& argument)
{
    int lineId = 0;
    // Text that is not a number and a number that no route has both give a null route, and so the
    // same message.
    StationData* route = readInteger(argument, lineId) ? DataManager::getInstance()->getStationById(lineId) : nullptr;
    if (!route) {
        engine::log("total: no route '%s'", argument.c_str());
        return nullptr;
    }
    TotalResultScene* total = TotalResultScene::create();
    if (!total || !total->initWithStation(route)) return nullptr;
    return total;
}

}  // namespace

void registerResultScreens()
{
    engine::SceneRegistry* registry = engine::SceneRegistry::getInstance();
    registry->add("result", [](const std::string& argument, bool) { return resultScreen(argument); });
    registry->add("total", [](const std::string& argument, bool) { return totalScreen(argument); });
    registry->add("quiz", [](const std::string&, bool) -> engine::Scene* { return QuizScene::create(); });
    // answer: the explanation panel over the quiz, as after an answer.
    registry->add("answer", [](const std::string&, bool) -> engine::Scene* {
        QuizScene* quiz = QuizScene::create();
        if (quiz) quiz->showAnswer();
        return quiz;
    });
}
