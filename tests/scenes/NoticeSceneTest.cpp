// The bylaw notices: paging in the browsing form, the in-game form's single
// call back to the game, and a board that is closing or has no pages.
#include "scenes/CentreFixture.h"

#include "base/Create.h"
#include "data/BundleFixture.h"
#include "data/LocalizedString.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "scenes/LayoutBoxes.h"
#include "scenes/NoticeScene.h"
#include "text/Label.h"
#include "ui/SpriteButton.h"

namespace {

// Stands in for the game screen: counts the resumes the notice asks for.
class GameStandIn : public engine::Ref {
public:
    bool init() { return true; }
    void resumeGame(engine::Ref* sender)
    {
        // Counts calls instead of setting a flag, so a second resume would show. The sender flag
        // describes the latest call only.
        ++resumes;
        hasNullSender = sender == nullptr;
    }
    int resumes = 0;
    bool hasNullSender = false;
};

class NoticeSceneTest : public CentreFixture {
protected:
    // Passenger 0 gives the browsing form, any other id used here the in-game form. The host scene
    // runs before the notice is added, so the notice enters a live scene. The check is an EXPECT
    // because a gtest ASSERT cannot be used in a function that returns a value.
    NoticeScene* open(int id, int z = 0)
    {
        host = engine::Scene::create();
        run(host);
        NoticeScene* notice = NoticeScene::create();
        EXPECT_TRUE(notice->initWithPassengerID(id));
        host->addChild(notice, z);
        return notice;
    }
    // Compares with the frame the cache holds under that name, so the atlas must still be loaded
    // when this is called.
    static bool shows(engine::Sprite* sprite, const std::string& frame)
    {
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    engine::Scene* host = nullptr;
};

TEST_F(NoticeSceneTest, PagingWrapsAroundAndTheNumberFollows)
{
    NoticeScene* notice = open(0);
    frames(30);
    const int pages = notice->getPageCount();
    // With three or more pages, the first, the second and the last are all different, so a wrong
    // step cannot land on the expected page by chance.
    ASSERT_GE(pages, 3);
    struct Step {
        bool isNext;
        int page;
    };
    // Starts from page 0. With 3 pages the steps visit 2, 0, 1, 0, 2, which crosses the end in
    // both directions and ends on a second wrap.
    const Step steps[] = {{false, pages - 1}, {true, 0}, {true, 1}, {false, 0}, {false, pages - 1}};
    for (const Step& step : steps) {
        tap(step.isNext ? notice->getNextButton() : notice->getPreviousButton());
        frames(20);
        EXPECT_EQ(notice->getPageIndex(), step.page);
        // Pictures are numbered from one while the index starts at zero: index 0 shows
        // txt_no1.png.
        EXPECT_TRUE(shows(notice->getPageNumber(), "txt_no" + std::to_string(step.page + 1) + ".png"))
            << "page " << step.page;
    }
    EXPECT_TRUE(missingFrames().empty());
}

// At every window shape: the figure stands inside the board, the page number
// beside the sign, the arrows beside the board and inside the window; the
// game form, which any tap closes, says so under the board.
TEST_F(NoticeSceneTest, TheBoardsPartsStayInsideItAndTheGameFormSaysHowToClose)
{
    for (const engine::Size shape : windowShapes) {
        for (const int id : {0, 3}) {
            SCOPED_TRACE(shapeName(shape) + (id == 0 ? " browsing" : " in game"));
            // The shape is set before the notice is opened, so the board is laid out for it from
            // the start.
            useWindowShape(shape);
            NoticeScene* notice = open(id);
            frames(40);
            const engine::Rect board = worldBox(notice->getBoard());
            const engine::Rect window{0, 0, shape.width, shape.height};
            // Stops here if a part is missing, because the boxes below are taken from these
            // pointers.
            ASSERT_TRUE(notice->getFigure() && notice->getBanSign() && notice->getPageNumber());
            EXPECT_TRUE(isInside(worldBox(notice->getFigure()), board));
            EXPECT_FALSE(overlaps(worldBox(notice->getPageNumber()), worldBox(notice->getBanSign())));
            EXPECT_TRUE(isInside(worldBox(notice->getPageNumber()), board));
            for (SpriteButton* arrow : {notice->getPreviousButton(), notice->getNextButton()}) {
                EXPECT_FALSE(overlaps(worldBox(arrow), board));
                EXPECT_TRUE(isInside(worldBox(arrow), window));
            }
            if (id == 0) {
                EXPECT_EQ(notice->getCloseHint(), nullptr);
            } else {
                ASSERT_NE(notice->getCloseHint(), nullptr);
                EXPECT_EQ(notice->getCloseHint()->getString(), LocalizedString("TAP_TO_CLOSE"));
                EXPECT_TRUE(isInside(worldBox(notice->getCloseHint()), window));
                EXPECT_FALSE(overlaps(worldBox(notice->getCloseHint()), board));
            }
            // Clears the scene, so the next form and shape start from nothing.
            engine::Director::destroyInstance();
        }
    }
}

TEST_F(NoticeSceneTest, EnglishPageUsesTheEnglishPictureAndSmallerText)
{
    setLanguage(true);
    NoticeScene* notice = open(0);
    frames(30);
    // Ten points on a 320 high layout, scaled to 720: 10 * 720 / 320 = 22.5.
    EXPECT_FLOAT_EQ(notice->getRuleLabel()->getFontSize(), 10 * 720 / 320.0f);
    EXPECT_NE(notice->getBehaviourPicture()->getDisplayFrame(), nullptr);
    EXPECT_TRUE(missingFrames().empty());
}

TEST_F(NoticeSceneTest, GameFormCallsTheGameBackOnceAfterItsPopUp)
{
    auto* game = engine::retained(engine::createObject<GameStandIn>());
    // The extra reference keeps the notice readable after it has removed itself from its parent,
    // which the last checks depend on. Both objects are released at the end to balance it.
    NoticeScene* notice = engine::retained(open(3, 3000));
    notice->setCallBack(game, engine::selector(&GameStandIn::resumeGame));
    EXPECT_FALSE(notice->getBackButton()->isVisible());
    EXPECT_FALSE(notice->getNextButton()->isVisible());
    frames(5);
    tapAt({100, 100});  // during the pop-up
    back();             // the game form has no back key
    frames(2);
    // Five frames in, the board is still popping up, so neither the tap nor the back key may
    // resume the game. The same tap counts once 30 more frames have passed.
    EXPECT_EQ(game->resumes, 0);
    frames(30);
    tapAt({100, 100});
    EXPECT_EQ(game->resumes, 1);
    EXPECT_TRUE(game->hasNullSender);
    tapAt({900, 500});  // while it slides away
    frames(2);
    // Taps during and after the slide must not call the game again: a second resume would reach a
    // game that is already running.
    tapAt({640, 360});
    frames(30);
    EXPECT_EQ(game->resumes, 1);
    EXPECT_EQ(notice->getParent(), nullptr);
    notice->release();
    game->release();
}

TEST_F(NoticeSceneTest, GameFormOfATypeWithoutAPageShowsTheFirst)
{
    // No passenger has this id, so no page matches and the index falls back to 0.
    NoticeScene* notice = open(9999, 3000);
    frames(30);
    EXPECT_EQ(notice->getPageIndex(), 0);
    EXPECT_TRUE(shows(notice->getPageNumber(), "txt_no1.png"));
}

TEST_F(NoticeSceneTest, PagingWhileClosingChangesNothingAndTheAtlasStaysUntilTheEnd)
{
    NoticeScene* notice = engine::retained(open(0));
    frames(30);
    tap(notice->getBackButton());
    ASSERT_TRUE(notice->isClosing());
    // Calls the handler directly, past the touch handling, so it is the notice's own closing state
    // that has to refuse the page change.
    notice->onBtnClick(notice->getNextButton());
    notice->onBtnClick(notice->getPreviousButton());
    EXPECT_EQ(notice->getPageIndex(), 0);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isAtlasLoaded("p14.plist"));
    frames(30);
    EXPECT_EQ(notice->getParent(), nullptr);
    // Leaving the parent is not the end of the notice: the reference held here keeps it alive, and
    // its atlas must last as long as it does.
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isAtlasLoaded("p14.plist"));
    notice->updateNotice();  // a late page change still finds its frames
    notice->release();
    // A frame drains the autorelease pool, which lets go of what the notice left there; only then
    // is the atlas expected to be gone.
    frames(1);
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isAtlasLoaded("p14.plist"));
    EXPECT_TRUE(missingFrames().empty());
}

TEST_F(NoticeSceneTest, WithoutBadBehaviourThereAreNoPages)
{
    // Two well-formed passengers without any behaviour to show, so the page list comes out empty
    // although the section is not.
    BundleFixture bundle{{{"passenger",
                           {{"1", {{"passengerID", "1"}, {"shortName", "p01"}, {"name", "calm"}}},
                            {"2", {{"passengerID", "2"}, {"shortName", "p02"}, {"name", "quiet"}}}}}}};
    // The bundle comes first, so its settings win over the shipped ones, while the art is still
    // found in the second directory.
    engine::FileUtils::getInstance()->setSearchPaths({bundle.assets(), DWELL_ASSET_DIR});
    // Held past its close, to see that it left.
    NoticeScene* notice = engine::retained(open(0));
    frames(30);
    EXPECT_EQ(notice->getPageCount(), 0);
    EXPECT_FALSE(notice->getBehaviourPicture()->isVisible());
    // With a page count of 0 there is nothing to wrap around, so both arrows must leave the index
    // at 0. The back key still has to close the empty board.
    tap(notice->getNextButton());
    tap(notice->getPreviousButton());
    frames(20);
    EXPECT_EQ(notice->getPageIndex(), 0);
    back();
    frames(30);
    EXPECT_EQ(notice->getParent(), nullptr);
    notice->release();
}

}  // namespace
