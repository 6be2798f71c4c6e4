#include "scenes/NextScreenPictures.h"

#include <vector>

#include "data/LanguageFrameName.h"
#include "data/LocalizedString.h"
#include "resources/TextureCache.h"
#include "scenes/CentreLayout.h"
#include "scenes/TutorialScene.h"

namespace {

struct Onward {
    const char* screenClass;
    std::vector<const char*> pictures;
};

// What each screen's buttons open loads that the screen itself has not:
// atlases by their picture file, then the large single pictures. The shared
// atlas (common.png) is loaded by every screen but drawn by only some: where
// the screen itself does not draw it, the screens it leads to would decode
// its 5 Mpixels on the press.
const Onward onwardPictures[] = {
    // The main menu.
    {"HelloWorld", {"common.png", "ui2.png", "passenger0.png", "passenger1.png", "android_bg.png"}},
    // The route map, then the service centre.
    {"MainMenuScene",
     {"common.png", "map.png", "p4.png", "android_img_upper.png", "p24.png", "android_bg_customer_service.png",
      "android_img_lower.png"}},
    // The stages of a route.
    {"StationSelectScene", {"p6.png", "android_p6_background.png"}},
    // The upgrades.
    {"LineSelectScene", {"p7.png", "android_img_upper.png"}},
    // The result board.
    {"GameLayer", {"common.png", "p16.png", "p7.png", "android_img_upper.png"}},
    // The route's total, the next stage's upgrades, the quiz.
    {"ResultScene", {"p6.png", "android_p6_background.png", "quiz.png"}},
    // The collection, the notices and the souvenirs.
    {"CustomerCenterScene", {"p25.png", "android_bg_collection.png", "p14.png", "p27.png"}},
};

// The onward pictures named in the player's language: the tutorial's first
// page, the upgrades' two panels.
std::vector<std::string> picturesInLanguage(const std::string& screenClass)
{
    const std::string language = isEnglishInEffect() ? "en" : "zh";
    if (screenClass == "MainMenuScene") return {TutorialScene::pictureOf(0)};
    if (screenClass == "LineSelectScene" || screenClass == "ResultScene")
        return {"android_icon_basecut1_" + language + ".png", "android_icon_basecut2_" + language + ".png"};
    return {};
}

}  // namespace

void NextScreenPictures::preloadAfter(const std::string& screenClass)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const Onward& onward : onwardPictures) {
        if (screenClass != onward.screenClass) continue;
        for (const char* picture : onward.pictures)
            cache->preloadImage(LanguageFrameName::resolvePicture(picture));
    }
    for (const std::string& picture : picturesInLanguage(screenClass)) cache->preloadImage(picture);
}
