/*
 * Checks the tutorial book, first its page arithmetic and picture names without a scene, then the
 * book as a player meets it: opened from the main menu, paged by buttons and arrow keys, closed by
 * back. The scene tests get there through openBook, which runs a menu and taps its tutorial
 * button, and they let frames pass after an input so that a slide can end.
 */
#include "MenuSceneFixture.h"
#include "data/SaveKey.h"
#include "scene/Sprite.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TutorialScene.h"
#include "ui/SpriteButton.h"

namespace {

TEST(TutorialPagesTest, PagesWrapRoundAndNameTheirLanguage)
{
    // The eight pages, numbered from 0, form a ring: a step of -1 from page 0 gives 7, and a step
    // of 1 from page 7 gives 0.
    const struct {
        int page, step, next;
    } cases[] = {{0, -1, 7}, {7, 1, 0}, {3, 1, 4}, {3, -1, 2}, {0, 1, 1}};
    for (const auto& c : cases) EXPECT_EQ(TutorialScene::pageAfter(c.page, c.step), c.next) << c.page << c.step;

    TempDataDir data;
    engine::UserDefaults::getInstance()->setStringForKey(SaveKey::settingLang, "0");
    // Pages count from 0 but picture files from 1, so page 7 is picture 8.
    EXPECT_EQ(TutorialScene::pictureOf(7), "tutorial/en/tutorial_en8.png");
    engine::UserDefaults::getInstance()->setStringForKey(SaveKey::settingLang, "1");
    EXPECT_EQ(TutorialScene::pictureOf(0), "tutorial/cn/tutorial_zh1.png");
}

class TutorialSceneTest : public MenuSceneFixture {
protected:
    TutorialScene* openBook(MainMenuScene*& menu)
    {
        menu = MainMenuScene::create();
        run(menu);
        tap(menu->getTutorialButton());
        frames(30);
        // The opened book is expected as the menu's last child; anything else there gives null.
        return dynamic_cast<TutorialScene*>(menu->getChildren().back());
    }
};

TEST_F(TutorialSceneTest, BackWhileAPageSlidesStillClosesTheBook)
{
    MainMenuScene* menu = nullptr;
    TutorialScene* book = openBook(menu);
    ASSERT_NE(book, nullptr);
    tap(book->getNextButton());
    EXPECT_EQ(book->getPageIndex(), 1);
    // The page is still on its way out.
    back();
    frames(30);
    EXPECT_NE(menu->getChildren().back(), book);
    EXPECT_FALSE(menu->hasOverlay());
    // And the menu works again.
    tap(menu->getTutorialButton());
    frames(30);
    EXPECT_NE(dynamic_cast<TutorialScene*>(menu->getChildren().back()), nullptr);
}

TEST_F(TutorialSceneTest, ArrowsPageRoundTheBook)
{
    MainMenuScene* menu = nullptr;
    TutorialScene* book = openBook(menu);
    // Eight steps through eight pages end on page 0 again, and one step back from there wraps to
    // 7.
    for (int i = 0; i < 8; ++i) {
        tap(book->getNextButton());
        frames(20);
    }
    EXPECT_EQ(book->getPageIndex(), 0);
    EXPECT_FLOAT_EQ(book->getPagePicture()->getPosition().x, 640);
    tap(book->getPreviousButton());
    frames(20);
    EXPECT_EQ(book->getPageIndex(), 7);
}

TEST_F(TutorialSceneTest, TheArrowKeysTurnThePagesAndTheOthersMoveTheFocus)
{
    MainMenuScene* menu = nullptr;
    TutorialScene* book = openBook(menu);
    ASSERT_NE(book, nullptr);
    // The presses build on each other: 0, 1, 2, 1, 0, then round to 7, where down leaves the page
    // alone.
    const struct {
        engine::Key key;
        int page;
    } presses[] = {{engine::Key::right, 1}, {engine::Key::right, 2}, {engine::Key::left, 1},
                   {engine::Key::left, 0},  {engine::Key::left, 7},  {engine::Key::down, 7}};
    for (const auto& press : presses) {
        EXPECT_TRUE(engine::KeypadDispatcher::getInstance()->keyPressed(press.key));
        frames(20);
        EXPECT_EQ(book->getPageIndex(), press.page) << int(press.key);
    }
    EXPECT_NE(book->getFocus().getFocusedItem(), nullptr) << "down shows the focus on the book's buttons";
}

}  // namespace
