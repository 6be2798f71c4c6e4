// AnalyticsEvents: every analytics report the game makes, one function per
// event, with the event and parameter names the reports are read by. Static
// functions over the engine's AnalyticsReporter; fire-and-forget, main thread
// only.
#pragma once

#include <string>

class AnalyticsEvents {
public:
    // The station upgrades a player can buy.
    enum class Upgrade { staff, gateMan, satisfaction, capacity };

    // Once, when the title screen has been built: agent version log, options,
    // the session with the application key (setting "analytics_key"), the
    // device identifier as user id, location reporting, a page view.
    static void startSession();

    // Timed "StartGame" when the first-run terms have been accepted;
    // `language` is the application's current language number.
    static void startGame(float windowHeight, int language);
    // The application went to the background.
    static void endStartGame();

    static void enterMenu();                          // main menu built
    static void enterLineSelect();                    // route map built
    static void enterStationSelect();                 // stages of a route built
    static void enterUpgrade();                       // upgrade screen built
    static void enterGame();                          // start button on the upgrade screen
    static void playGame(int lineId, int stationId);  // right after enterGame
    static void stationUpgrade(Upgrade upgrade, int stationId);
    static void enterCustomerServiceCenter();
    static void enterPassengersCollection();
    static void passengersCollectionClicked(int passengerId, const std::string& name);
    static void enterBadBehaviors();  // bylaw notices from the service centre
    static void enterSouvenir();
    static void viewSouvenir(int itemId, const std::string& name);
    static void enterRanking();
    static void enterSettings();
    static void enterTutorial();
    // Every screen reports its visit: the result board, the route's total
    // and the quiz too.
    static void enterResult();
    static void enterTotalResult();
    static void enterQuiz();

private:
    static void enterScene(const char* sceneName);
};
