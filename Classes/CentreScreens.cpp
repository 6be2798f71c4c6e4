// Registers the centre family of screens with the runner's --scene.
#include "ScreenCatalog.h"

#include "base/Array.h"
#include "base/Log.h"
#include "base/String.h"
#include "data/VirtualItem.h"
#include "scene/Scene.h"
#include "scenes/CentreLayout.h"
#include "scenes/CollectionScene.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/NoticeScene.h"
#include "scenes/RankingScene.h"
#include "scenes/ViewItemScene.h"
#include "scenes/VirtualItemScene.h"
#include "shell/SceneRegistry.h"
#include "ui/SpriteButton.h"

namespace {

engine::Scene* souvenirCard(const std::string& argument, bool hasArgument, bool withFact)
{
    VirtualItemScene* list = VirtualItemScene::create();
    engine::Array* souvenirs = list ? list->getSouvenirs() : nullptr;
    if (!souvenirs || souvenirs->count() == 0) return nullptr;
    VirtualItem* item = souvenirs->objectAtIndex<VirtualItem>(0);
    if (hasArgument) {
        item = nullptr;
        for (engine::Ref* object : *souvenirs) {
            auto* souvenir = static_cast<VirtualItem*>(object);
            if (souvenir->itemId == engine::String::toInt(argument)) item = souvenir;
        }
        if (!item) {
            engine::log("souvenir: no souvenir %s", argument.c_str());
            return nullptr;
        }
    }
    ViewItemScene* card = ViewItemScene::create();
    if (!card->initWithItem(item)) return nullptr;
    list->addChild(card);
    if (withFact) card->onBtnClick(card->getDoYouKnowButton());
    return list;
}

}  // namespace

void registerCentreScreens()
{
    engine::SceneRegistry* registry = engine::SceneRegistry::getInstance();
    registry->add("centre", [](const std::string&, bool) -> engine::Scene* { return CustomerCenterScene::create(); });
    registry->add("collection", [](const std::string&, bool) -> engine::Scene* { return CollectionScene::create(); });
    registry->add("souvenirs", [](const std::string&, bool) -> engine::Scene* { return VirtualItemScene::create(); });
    registry->add("ranking", [](const std::string&, bool) -> engine::Scene* { return RankingScene::create(); });
    // souvenir:ID and fact:ID: the card of the souvenir with that itemID (the first without one)
    // over the souvenir list, and its did-you-know card over the card.
    registry->add("souvenir", [](const std::string& argument, bool hasArgument) -> engine::Scene* {
        return souvenirCard(argument, hasArgument, false);
    });
    registry->add("fact", [](const std::string& argument, bool hasArgument) -> engine::Scene* {
        return souvenirCard(argument, hasArgument, true);
    });
    // notice:ID: the board over the centre; 0 (or no id) browses, another id
    // is a passenger type's notice as a game opens it.
    registry->add("notice", [](const std::string& argument, bool) -> engine::Scene* {
        CustomerCenterScene* centre = CustomerCenterScene::create();
        if (!centre) return nullptr;
        const int id = engine::String::toInt(argument);
        NoticeScene* notice = NoticeScene::create();
        if (!notice->initWithPassengerID(id)) return nullptr;
        centre->addChild(notice, id == 0 ? 0 : 3000);
        return centre;
    });
}
