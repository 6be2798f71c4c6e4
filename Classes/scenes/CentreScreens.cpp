// Registers the centre family of screens with the runner's --scene.
#include "ScreenCatalog.h"

#include "base/String.h"
#include "scene/Scene.h"
#include "scenes/CentreLayout.h"
#include "scenes/CollectionScene.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/NoticeScene.h"
#include "scenes/RankingScene.h"
#include "scenes/VirtualItemScene.h"
#include "shell/SceneRegistry.h"

void registerCentreScreens()
{
    engine::SceneRegistry* registry = engine::SceneRegistry::getInstance();
    registry->add("centre", [](const std::string&, bool) -> engine::Scene* { return CustomerCenterScene::create(); });
    registry->add("collection", [](const std::string&, bool) -> engine::Scene* { return CollectionScene::create(); });
    registry->add("souvenirs", [](const std::string&, bool) -> engine::Scene* { return VirtualItemScene::create(); });
    registry->add("ranking", [](const std::string&, bool) -> engine::Scene* { return RankingScene::create(); });
    // notice:ID: the board over the centre; 0 (or no id) browses, another id
    // is a passenger type's notice as a game opens it.
    registry->add("notice", [](const std::string& argument, bool) -> engine::Scene* {
        CustomerCenterScene* centre = CustomerCenterScene::create();
        if (!centre) return nullptr;
        const int id = engine::String::toInt(argument);
        NoticeScene* notice = NoticeScene::create();
        if (!notice->initWithPassengerID(id)) return nullptr;
        centre->addChild(notice, id == 0 ? 0 : 3000);
        if (id == 0) NoticeScene::setNoticeOpen(true);
        return centre;
    });
}
