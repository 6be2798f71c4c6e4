// The staff rank earned by the emblem total, and the hub's buttons under the notice overlay.
#include "scenes/CentreFixture.h"

#include "scenes/CustomerCenterScene.h"
#include "scenes/NoticeScene.h"
#include "text/Label.h"
#include "ui/SpriteButton.h"

namespace {

TEST(StaffRankTest, TitleOfTheLastThresholdReachedAndTheNextOne)
{
    struct Case {
        const char* table;
        int emblems;
        const char* title;
        const char* next;
    };
    const Case cases[] = {
        {"A_10,B_20,C_30", 25, "txt_jobtitle_B_zh.png", "30"},
        {"A_10,B_20,C_30", 35, "txt_jobtitle_C_zh.png", ""},  // the top rank has no next one
        {"A_10,B_20,C_30", 5, "txt_jobtitle_rookie_zh.png", "10"},  // a new player is shown the first
        {"A_10,B_20,C_30", 20, "txt_jobtitle_B_zh.png", "30"},  // a threshold equal to the total is reached
        {"A_10,B_20,C_30", 10, "txt_jobtitle_A_zh.png", "20"},
        {"", 50, "txt_jobtitle_rookie_zh.png", ""},
        {"trainee_5,officer_15,supervisor_30,stationmaster_50,director_75", 0, "txt_jobtitle_rookie_zh.png", "5"},
        {"trainee_5,officer_15,supervisor_30,stationmaster_50,director_75", 80, "txt_jobtitle_director_zh.png",
         ""},
    };
    for (const Case& c : cases) {
        const CustomerCenterScene::StaffRank rank = CustomerCenterScene::staffRank(c.table, c.emblems);
        EXPECT_EQ(rank.jobTitleFrame, c.title) << c.table << " at " << c.emblems;
        EXPECT_EQ(rank.nextRankText, c.next) << c.table << " at " << c.emblems;
    }
}

class CustomerCenterSceneTest : public CentreFixture {};

TEST_F(CustomerCenterSceneTest, ButtonsAndBackKeyWaitWhileTheNoticeIsOpen)
{
    CustomerCenterScene* centre = CustomerCenterScene::create();
    ASSERT_NE(centre, nullptr);
    run(centre);
    EXPECT_EQ(centre->getEmblemLabel()->getString(), "0");
    EXPECT_EQ(centre->getNextRankLabel()->getString(), "5");
    EXPECT_TRUE(centre->getNextRankLabel()->isVisible());
    tap(centre->getNoticeButton());
    ASSERT_TRUE(centre->hasOverlay());
    frames(30);
    for (SpriteButton* button : {centre->getGuestbookButton(), centre->getSouvenirButton(),
                                 centre->getRankingButton()}) {
        centre->onBtnClick(button);
        frames(20);
        EXPECT_EQ(runningScene(), centre);
    }
    // The centre sees the key first and ignores it; the notice closes itself.
    back();
    frames(30);
    EXPECT_EQ(runningScene(), centre);
    EXPECT_FALSE(centre->hasOverlay());
    tap(centre->getGuestbookButton());
    frames(30);
    EXPECT_NE(runningScene(), centre);
    EXPECT_TRUE(missingFrames().empty());
}

}  // namespace
