// CustomerCenterScene: the customer service centre, the hub between games.
// It shows the staff rank that the emblem total has earned, the emblems the
// next rank needs and the emblem total, and leads to the collection, the
// souvenirs, the ranking and the bylaw notices (an overlay on this scene).
// Its buttons are children of its menu; while the notice overlay is open it
// ignores them and the back key.
#pragma once

#include <string>

#include "ui/BaseScene.h"
#include "ui/ScreenAtlases.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class SpriteButton;

class CustomerCenterScene : public BaseScene {
public:
    // The frame of the job title and the emblems of the next rank (empty at
    // the top rank) for an emblem total under a rank table
    // "name_threshold,name_threshold,..." in ascending order.
    struct StaffRank {
        std::string jobTitleFrame;
        std::string nextRankText;
    };
    static StaffRank staffRank(const std::string& rankTable, int emblemTotal);

    static CustomerCenterScene* create();
    bool init() override;

    void onBtnClick(engine::Ref* sender) override;
    // The emblem total label shows DataManager::getCoin.
    void updateCoin();

    SpriteButton* getGuestbookButton() const { return _guestbookButton; }
    SpriteButton* getSouvenirButton() const { return _souvenirButton; }
    SpriteButton* getRankingButton() const { return _rankingButton; }
    SpriteButton* getNoticeButton() const { return _noticeButton; }
    SpriteButton* getBackButton() const { return _backButton; }
    engine::Label* getEmblemLabel() const { return _emblemLabel; }
    engine::Label* getNextRankLabel() const { return _nextRankLabel; }
    engine::Sprite* getJobTitle() const { return _jobTitle; }

private:
    SpriteButton* _guestbookButton = nullptr;  // children of the button menu
    SpriteButton* _souvenirButton = nullptr;
    SpriteButton* _rankingButton = nullptr;
    SpriteButton* _noticeButton = nullptr;
    SpriteButton* _backButton = nullptr;
    engine::Label* _emblemLabel = nullptr;  // children of the scene
    engine::Label* _nextRankLabel = nullptr;
    engine::Sprite* _jobTitle = nullptr;
    ScreenAtlases _atlases;
};
