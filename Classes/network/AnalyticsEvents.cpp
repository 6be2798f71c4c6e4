/*
 * Turns moments of the game into named analytics events with text parameters and hands them to the
 * shared AnalyticsReporter. The enter* functions all go through enterScene, so a screen visit is
 * one "EnterScene" event told apart by its SceneName value. startSession sets options before it
 * opens the session, and startGame opens a timed event that endStartGame closes by name. No state
 * is kept here, and no call tells its caller how the report went.
 */
#include "network/AnalyticsEvents.h"

#include "analytics/AnalyticsReporter.h"
#include "base/Log.h"
#include "data/GameSettings.h"
#include "network/NativeBridge.h"

namespace {

constexpr int sessionContinueSeconds = 143;

engine::AnalyticsReporter* reporter()
{
    return engine::AnalyticsReporter::getInstance();
}

// The id goes in front, so 7 and "Cat" give "7_Cat"; two entries with the same name stay apart as
// long as their ids differ.
std::string numbered(int number, const std::string& name)
{
    return std::to_string(number) + "_" + name;
}

}  // namespace

void AnalyticsEvents::startSession()
{
    engine::log("--->>>get flurry version = %s", engine::AnalyticsReporter::getAgentVersion().c_str());
    // These three options are set before the session opens, so that they are in place when it
    // starts; the user id and location reporting follow it.
    reporter()->setDebugLogEnabled(false);
    reporter()->setSessionContinueSeconds(sessionContinueSeconds);
    reporter()->setSecureTransportEnabled(true);
    reporter()->startSession(GameSettings::getString("analytics_key"));
    reporter()->setUserId(NativeBridge::getOpenUDID());
    reporter()->setLocationReportingEnabled(true);
    reporter()->logPageView();
}

void AnalyticsEvents::startGame(float windowHeight, int language)
{
    // The closing `true` makes the event timed. endStartGame finds it by name, so both strings
    // must stay equal. A height of exactly 320 still counts as "iphone".
    reporter()->logEvent("StartGame",
                         {{"device", windowHeight > 320 ? "ipad" : "iphone"},
                          {"os", NativeBridge::getOSVersion()},
                          {"language", std::to_string(language)}},
                         true);
}

void AnalyticsEvents::endStartGame()
{
    reporter()->endTimedEvent("StartGame");
}

void AnalyticsEvents::enterScene(const char* sceneName)
{
    // Names are sent exactly as the callers write them, mixed case included; altering one would
    // split that screen's visits between two values in the reports.
    reporter()->logEvent("EnterScene", {{"SceneName", sceneName}});
}

void AnalyticsEvents::enterMenu()
{
    enterScene("Menu");
}
void AnalyticsEvents::enterLineSelect()
{
    enterScene("Line Select");
}
void AnalyticsEvents::enterStationSelect()
{
    enterScene("Station Select");
}
void AnalyticsEvents::enterUpgrade()
{
    enterScene("upgrade");
}
void AnalyticsEvents::enterGame()
{
    enterScene("Game");
}

void AnalyticsEvents::playGame(int lineId, int stationId)
{
    // "Player" is the same device identifier that startSession sets as the user id.
    reporter()->logEvent("PlayGame", {{"Line", std::to_string(lineId)},
                                      {"Station", std::to_string(stationId)},
                                      {"Player", NativeBridge::getOpenUDID()}});
}

void AnalyticsEvents::stationUpgrade(Upgrade upgrade, int stationId)
{
    // The starting value keeps `type` from being null if a number outside the four cases is ever
    // cast to Upgrade.
    const char* type = "Staff";
    switch (upgrade) {
        case Upgrade::staff:
            type = "Staff";
            break;
        case Upgrade::gateMan:
            type = "Gate man";
            break;
        case Upgrade::satisfaction:
            type = "Satisfaction";
            break;
        case Upgrade::capacity:
            type = "Capacity";
            break;
    }
    reporter()->logEvent("Station Upgrade", {{"type", type}, {"station", std::to_string(stationId)}});
}

void AnalyticsEvents::enterCustomerServiceCenter()
{
    enterScene("Customer service center");
}
void AnalyticsEvents::enterPassengersCollection()
{
    enterScene("Passengers collection");
}

void AnalyticsEvents::passengersCollectionClicked(int passengerId, const std::string& name)
{
    reporter()->logEvent("PassengersCollectionClicked", {{"Passenger", numbered(passengerId, name)}});
}

void AnalyticsEvents::enterBadBehaviors()
{
    enterScene("bad behaviors");
}
void AnalyticsEvents::enterSouvenir()
{
    enterScene("souvenir");
}

void AnalyticsEvents::viewSouvenir(int itemId, const std::string& name)
{
    reporter()->logEvent("View souvenir", {{"souvenir", numbered(itemId, name)}});
}

void AnalyticsEvents::enterRanking()
{
    enterScene("ranking");
}
void AnalyticsEvents::enterSettings()
{
    enterScene("settings");
}
void AnalyticsEvents::enterTutorial()
{
    enterScene("tutorial");
}
void AnalyticsEvents::enterResult()
{
    enterScene("Result");
}
void AnalyticsEvents::enterTotalResult()
{
    enterScene("Total Result");
}
void AnalyticsEvents::enterQuiz()
{
    enterScene("Quiz");
}
