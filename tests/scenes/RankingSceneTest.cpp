// The ranking against the reference backend and against a server that
// answers badly: what the list shows, what is kept, and the one way out.
#include "scenes/CentreFixture.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <mutex>
#include <set>

#include "backend/RunningBackend.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/PlainName.h"
#include "base/String.h"
#include "data/LocalizedString.h"
#include "data/SaveStore.h"
#include "menu/MenuItemSprite.h"
#include "network/BackendRequest.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/LayoutBoxes.h"
#include "scenes/RankingScene.h"
#include "text/Label.h"
#include "ui/SpriteButton.h"
#include "ui/WebSprite.h"
#include "widgets/ListView.h"
#include "widgets/ListViewCell.h"

namespace {

// Common steps for the ranking tests. A test writes its settings and stored data first and then
// calls openRanking, because the request goes out and is answered inside that call. The row
// helpers look at a row's nodes by their type and frame, so they work on what is in the scene
// rather than on the reply's data.
class RankingSceneTest : public CentreFixture {
protected:
    // Opens the ranking and waits until its request has been answered and shown.
    RankingScene* openRanking()
    {
        RankingScene* ranking = RankingScene::create();
        EXPECT_NE(ranking, nullptr);
        run(ranking);
        // Both halves are needed: no request is pending before the ranking's own has been sent
        // either, so the count alone would end the wait at once.
        EXPECT_TRUE(framesUntil([&] {
            return ranking->isRequestSent() && engine::HttpClient::getInstance()->getPendingCount() == 0;
        }));
        frames(30);  // the reply is read 0.3 s after it arrives
        return ranking;
    }
    std::string storedUserId() { return SaveStore::getSaveData("userID"); }

    // The nodes a row's picture is made of.
    static std::vector<engine::Node*> rowParts(RankingScene* ranking, int row)
    {
        engine::ListViewCell* cell = ranking->getListView()->getCellAtRow(row);
        // A row without a cell, or a cell without content, gives an empty list. hasFrame and
        // pictures then answer false and 0, so the test fails on its expectation instead of on a
        // null pointer.
        if (!cell || cell->getChildren().empty()) return {};
        // The cell holds one content node as its first child, and the crown, picture and labels
        // are the children of that node.
        return cell->getChildren().front()->getChildren();
    }
    static bool hasFrame(const std::vector<engine::Node*>& parts, const char* frame)
    {
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        for (engine::Node* part : parts)
            if (auto* sprite = dynamic_cast<engine::Sprite*>(part); sprite && sprite->isFrameDisplayed(wanted))
                return true;
        return false;
    }
    // Counts the picture nodes a row was given, whether or not an image ever arrived for them.
    static int pictures(const std::vector<engine::Node*>& parts)
    {
        int count = 0;
        for (engine::Node* part : parts)
            if (dynamic_cast<WebSprite*>(part)) ++count;
        return count;
    }
};

// The backend shares the game's salt, which also signs the settings bundle.
backend::BackendConfig gameSaltConfig()
{
    // Runs as the initializer of RankingBackendTest's backend, after the base fixture's
    // constructor and before SetUp, so it takes the salt that Settings holds at that moment. The
    // rest of the test configuration stays as it is.
    backend::BackendConfig config = RunningBackend::testConfig();
    config.salt = engine::Settings::getInstance()->getString("salt");
    return config;
}

class RankingBackendTest : public RankingSceneTest {
protected:
    // Another player's upload, as their game would send it.
    void addPlayer(int emblems, int money, const std::string& name, const std::string& fbId)
    {
        // The address is built with the salt the backend was configured with, so the upload's key
        // matches. An empty fbId also turns the Facebook flag off, which gives a player without a
        // picture.
        RankingRequest request;
        request.baseUrl = backend.baseUrl();
        request.salt = engine::Settings::getInstance()->getString("salt");
        request.emblemTotal = emblems;
        request.money = money;
        request.userName = name;
        request.isFacebookOpen = !fbId.empty();
        request.fbId = fbId;
        request.fbName = name;
        auto reply = backend.get(BackendRequest::rankingUrl(request));
        // A fatal assertion returns from this helper only. The calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
    }
    RunningBackend backend{gameSaltConfig()};
};

TEST_F(RankingBackendTest, NewPlayerGetsAnIdAndTheRowsAppearWithCrownsAndPictures)
{
    ASSERT_EQ(backend.error(), "");
    configure("backend_url = " + backend.baseUrl() + "\npicture_url = " + backend.baseUrl() + "%s/picture\n");
    // The emblem totals fall from 40 to 10, so rows 0 to 3 come in the order of these calls and
    // the scene's own player lands in row 4. Bo has no picture id and the third player no name,
    // one row for each special case.
    addPlayer(40, 900, "Ada", "1001");
    addPlayer(30, 800, "Bo", "");
    addPlayer(20, 700, "", "1003");
    addPlayer(10, 600, "Di", "1004");
    ASSERT_EQ(storedUserId(), "");

    RankingScene* ranking = openRanking();
    ASSERT_NE(ranking->getReply(), nullptr);
    EXPECT_FALSE(ranking->getMessageLabel()->isVisible());
    // The store held no id before the scene opened, so this one came with the reply.
    EXPECT_TRUE(engine::isPlainName(storedUserId())) << storedUserId();
    EXPECT_TRUE(data.exists("ranking.txt"));
    ASSERT_EQ(ranking->getRows()->count(), 5u);  // four players and this one, with no emblems
    ASSERT_EQ(ranking->getListView()->getRowCount(), 5);

    struct Row {
        int row;
        const char* crown;
        int pictures;
    };
    // The fourth place has a null crown: it must show a picture but none of the three crowns.
    const Row rows[] = {{0, "icon_golden_crown.png", 1}, {1, "icon_sliver_crown.png", 0},
                        {2, "icon_bronz_crown.png", 1}, {3, nullptr, 1}};
    for (const Row& r : rows) {
        const auto parts = rowParts(ranking, r.row);
        // Each row is checked against all three crowns, so a wrong or a second crown fails as well
        // as a missing one. In the expected value the null test comes first, since a std::string
        // must not be built from a null pointer.
        for (const char* crown : {"icon_golden_crown.png", "icon_sliver_crown.png", "icon_bronz_crown.png"})
            EXPECT_EQ(hasFrame(parts, crown), r.crown && std::string(r.crown) == crown) << r.row << " " << crown;
        EXPECT_EQ(pictures(parts), r.pictures) << r.row;
    }
    // A row without a name shows "Player" and the end of the player's id.
    auto* third = ranking->getRows()->objectAtIndex<engine::Dictionary>(2);
    const std::string id = third->valueForKey("userID")->getText();
    // The name ends in the last four characters of the id: "12345" would give "2345", while an id
    // of four or fewer, such as "7", is used whole. One matching label among the row's parts is
    // enough.
    bool isNamedById = false;
    for (engine::Node* part : rowParts(ranking, 2))
        if (auto* label = dynamic_cast<engine::Label*>(part))
            isNamedById |= label->getString() == LocalizedString("NAMELESS_PLAYER") + " " +
                                                     id.substr(id.size() > 4 ? id.size() - 4 : 0);
    EXPECT_TRUE(isNamedById);

    // Bonus under the friends tab: the friends' money list with the money icon.
    tap(ranking->getFriendsTab());
    tap(ranking->getBonusTab());
    frames(30);
    // Mode 1 is the bonus and list choice 1 the friends. The two pairs of tabs are independent, so
    // tapping bonus second must leave the friends choice standing.
    EXPECT_EQ(ranking->getMode(), 1);
    EXPECT_EQ(ranking->getListChoice(), 1);
    EXPECT_EQ(ranking->getListView()->getRowCount(), static_cast<int>(ranking->getRows()->count()));
    EXPECT_TRUE(missingFrames().empty());
}

TEST_F(RankingSceneTest, KeyTheBackendDoesNotAcceptIsRefusedAndNothingIsKept)
{
    RunningBackend backend;  // its own salt: the game's keys do not match
    configure("backend_url = " + backend.baseUrl() + "\n");
    // An id and a reply are stored beforehand, so that a refusal which cleared or replaced them
    // would show in the comparisons below.
    SaveStore::setSaveData("userID", "17");
    data.write("ranking.txt", R"({"userID":"17","alleRank":[]})");
    RankingScene* ranking = openRanking();
    EXPECT_EQ(ranking->getReply(), nullptr);
    EXPECT_EQ(ranking->getListView(), nullptr);
    EXPECT_TRUE(ranking->getMessageLabel()->isVisible());
    EXPECT_EQ(storedUserId(), "17");
    EXPECT_EQ(data.read("ranking.txt"), R"({"userID":"17","alleRank":[]})");
    // The tabs wait for a reply.
    tap(ranking->getBonusTab());
    EXPECT_EQ(ranking->getMode(), 0);
    // The backend is a local and is destroyed when this body ends, before TearDown runs, so the
    // client and its open connection have to go first.
    engine::HttpClient::destroyInstance();
}

// Runs the ranking against a server that sends whatever status and body the test has set, and
// answers each picture request with 404 while counting it. The handlers read status and body on
// the server's side without a lock, so a test sets both before it opens the scene and leaves them
// alone until the reply is in.
class RankingReplyTest : public RankingSceneTest {
protected:
    void SetUp() override
    {
        RankingSceneTest::SetUp();
        server.Get("/qor_api/ranking.php", [this](const httplib::Request&, httplib::Response& reply) {
            reply.status = status;
            reply.set_content(body, "application/json");
        });
        // The captured part is the id that took the place of %s in picture_url: a request for
        // /71/picture counts under "71". The handler runs outside the test's thread, hence the
        // lock.
        server.Get(R"(/(\w+)/picture)", [this](const httplib::Request& request, httplib::Response& reply) {
            std::lock_guard<std::mutex> lock(pictureMutex);
            ++picturesAsked[request.matches[1]];
            reply.status = 404;
        });
        // The system picks a free port, which is known before the listening thread starts, so the
        // address can go into the settings without a fixed number that might be taken.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // The wait is bounded, so a server that does not start fails the assertion below instead
        // of hanging. TearDown still runs after a failed SetUp and joins the thread.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server.is_running());
        const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
        configure("backend_url = " + address + "\npicture_url = " + address + "%s/picture\n");
    }
    void TearDown() override
    {
        // The client's kept-alive connection would hold the server's stop for seconds.
        engine::HttpClient::destroyInstance();
        // listen_after_bind returns once the server is stopped, so the stop must come before the
        // join. The join is needed too: destroying a thread that is still joinable ends the
        // program.
        server.stop();
        thread.join();
        RankingSceneTest::TearDown();
    }
    httplib::Server server;
    std::thread thread;
    int port = 0;
    int status = 200;
    std::string body;
    std::mutex pictureMutex;
    std::map<std::string, int> picturesAsked;  // picture requests by id; guarded by pictureMutex
};

TEST_F(RankingReplyTest, MalformedRepliesShowEmptyListsAndAMessage)
{
    // One well-formed row, placed in several bodies below, so that a case with a row differs from
    // the good one in just the part it is about.
    const std::string row = R"({"name":"Ada","userID":"4","emblem":"9","coin":"5","fbID":"77"})";
    struct Case {
        const char* what;
        int status;
        // A std::string keeps its length, which the case with a zero byte needs: as a C string
        // that body would end at the zero and look like a good reply.
        std::string body;
        int rows;         // -1: no list at all
        bool isMessage;   // the unavailable message shows
        bool isKept;      // the body is kept as "ranking.txt"
        // The id expected in the store afterwards. Each case starts with an empty one, so "" means
        // that the reply's id was not taken.
        const char* userId;
    };
    // There are three outcomes. An unreadable or refused reply gives no list and keeps nothing,
    // even when a 404 carries a good body. A JSON object without usable lists gives an empty list
    // and the message, and is kept. With one usable list the rows show, and entries that are not
    // objects are dropped: "Ada", 3 and a row make 1. An id can be refused while its list still
    // shows, as with 18446744073709551615, which is 2^64 - 1.
    const Case cases[] = {
        {"good", 200, R"({"userID":"8","alleRank":[)" + row + R"(],"feRank":[],"allcRank":[],"fcRank":[]})",
         1, false, true, "8"},
        {"refused", 200, R"({"code":"0"})", -1, true, false, ""},
        {"empty", 200, "", -1, true, false, ""},
        {"not JSON", 200, "ranking: 1. Ada", -1, true, false, ""},
        {"HTML", 200, "<html><body>502 Bad Gateway</body></html>", -1, true, false, ""},
        {"JSON list", 200, "[1,2,3]", -1, true, false, ""},
        {"a zero byte inside", 200,
         std::string(R"({"userID":"8","alleRank":[],"feRank":[]})") + '\0' + "<html>", -1, true, false, ""},
        {"garbage", 200, std::string(8u << 20, '\x7f'), -1, true, false, ""},
        {"not found", 404, R"({"userID":"9","alleRank":[)" + row + "]}", -1, true, false, ""},
        // A reply the screen cannot show gives no id either.
        {"no lists", 200, R"({"userID":"10"})", 0, true, true, ""},
        {"lists of the wrong type", 200, R"({"userID":"11","alleRank":"Ada","feRank":{"a":1}})", 0, true,
         true, ""},
        {"a numeric id past the backend's", 200,
         R"({"userID":18446744073709551615,"alleRank":[)" + row + R"(],"feRank":[]})", 1, false, true, ""},
        {"rows of the wrong type", 200, R"({"userID":"12","alleRank":["Ada",3,)" + row + R"(],"feRank":[]})",
         1, false, true, "12"},
        {"unsafe ids", 200,
         R"({"userID":"../12","alleRank":[{"name":"x","userID":"1&key=0","fbID":"../../save"}],"feRank":[]})",
         1, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status = c.status;
        body = c.body;
        // The file and the id left by the case before would otherwise count as kept: "good" leaves
        // both, and "refused" follows it expecting neither.
        std::filesystem::remove(data.path() + "ranking.txt");
        SaveStore::setSaveData("userID", "");
        RankingScene* ranking = openRanking();
        if (c.rows < 0) {
            EXPECT_EQ(ranking->getListView(), nullptr);
        } else {
            // The list must exist before its rows are counted, so this one is fatal and ends the
            // remaining cases too.
            ASSERT_NE(ranking->getListView(), nullptr);
            EXPECT_EQ(ranking->getListView()->getRowCount(), c.rows);
        }
        EXPECT_EQ(ranking->getMessageLabel()->isVisible(), c.isMessage);
        EXPECT_EQ(data.exists("ranking.txt"), c.isKept);
        EXPECT_EQ(storedUserId(), c.userId);
        // The row is still listed, but its fbID of "../../save" must not become part of a picture
        // address, so the row gets no picture node.
        if (std::string(c.what) == "unsafe ids") {
            EXPECT_EQ(pictures(rowParts(ranking, 0)), 0);
        }
        // Ends this case's scene, so the next one opens on a new director. The ranking pointer
        // must not be used after this.
        engine::Director::destroyInstance();
    }
}

TEST_F(RankingReplyTest, EachPictureIsAskedForOnceAndAMissingBonusListSaysSo)
{
    body = R"({"userID":"8","alleRank":[{"name":"Ada","userID":"4","emblem":"9","coin":"5","fbID":"71"},)"
           R"({"name":"Bo","userID":"5","emblem":"7","coin":"3","fbID":"72"}],"feRank":[]})";
    RankingScene* ranking = openRanking();
    ASSERT_NE(ranking->getListView(), nullptr);
    EXPECT_FALSE(ranking->getMessageLabel()->isVisible());
    // The picture requests start when the rows are built, after the ranking's own request was
    // answered, so they need a wait of their own before the counts are read.
    ASSERT_TRUE(framesUntil([&] { return engine::HttpClient::getInstance()->getPendingCount() == 0; }));
    {
        std::lock_guard<std::mutex> lock(pictureMutex);
        // Comparing the whole map catches an id asked for twice, one not asked for and one that
        // should not be there. The outer parentheses keep the macro from splitting the braces at
        // their commas.
        EXPECT_EQ(picturesAsked, (std::map<std::string, int>{{"71", 1}, {"72", 1}}));
    }

    // The reply has no money lists: the bonus tab says so instead of an empty panel.
    tap(ranking->getBonusTab());
    frames(30);
    EXPECT_EQ(ranking->getMode(), 1);
    EXPECT_TRUE(ranking->getMessageLabel()->isVisible());
    // The list view stays in place with no rows, unlike after a refused reply, where there is
    // none.
    EXPECT_EQ(ranking->getListView()->getRowCount(), 0);
    tap(ranking->getEmblemTab());
    frames(30);
    EXPECT_FALSE(ranking->getMessageLabel()->isVisible());
    EXPECT_EQ(ranking->getListView()->getRowCount(), 2);
}

// A list with nothing to show says why, in the light letters of the list's other messages (the list
// is dark): empty, or among friends without the social login a desktop never has.
TEST_F(RankingReplyTest, AListShowingNothingSaysWhy)
{
    // Just the bonus list of everyone has a row, so three of the four tab choices have nothing to
    // show.
    body = R"({"userID":"8","alleRank":[],"feRank":[],"allcRank":[{"name":"Ada","userID":"4","emblem":"9",)"
           R"("coin":"5","fbID":""}],"fcRank":[]})";
    RankingScene* ranking = openRanking();
    engine::Label* why = ranking->getEmptyLabel();
    const engine::Color3B light = ranking->getMessageLabel()->getColor();
    // The smallest channel decides, so the colour has to be light in all three: 255, 240, 90 would
    // give 90 and fail.
    EXPECT_GE(std::min({light.r, light.g, light.b}), 200);
    // The order matters, as each step taps one tab and inherits the other pair's choice: emblems
    // of everyone, then friends, then bonus still among friends, then bonus of everyone. An empty
    // friends list must give the login text, not the text for an empty ranking.
    const struct {
        const char* what;
        engine::MenuItemSprite* tab;
        const char* says;  // null: the list has rows and says nothing
    } steps[] = {
        {"emblems of everyone", nullptr, "RANKING_EMPTY"},
        {"emblems among friends", ranking->getFriendsTab(), "RANKING_FRIENDS_LOGIN"},
        {"bonus among friends", ranking->getBonusTab(), "RANKING_FRIENDS_LOGIN"},
        {"bonus of everyone", ranking->getTotalTab(), nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.tab) tap(step.tab);
        frames(30);
        EXPECT_EQ(why->isVisible(), step.says != nullptr);
        EXPECT_FALSE(ranking->getMessageLabel()->isVisible());
        if (!step.says) continue;
        EXPECT_EQ(why->getString(), LocalizedString(step.says));
        const engine::Color3B shown = why->getColor();
        EXPECT_EQ((std::array<int, 3>{shown.r, shown.g, shown.b}),
                  (std::array<int, 3>{light.r, light.g, light.b}));
    }
}

TEST_F(RankingReplyTest, EachPairOfTabsShowsWhichListIsShown)
{
    body = R"({"userID":"8","alleRank":[],"feRank":[],"allcRank":[],"fcRank":[]})";
    RankingScene* ranking = openRanking();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Tells whether the tab's normal image shows the given frame. An image that is not a sprite
    // counts as no.
    auto wears = [&](engine::MenuItemSprite* tab, const char* frame) {
        auto* image = dynamic_cast<engine::Sprite*>(tab->getNormalImage());
        return image && image->isFrameDisplayed(cache->getSpriteFrameByName(frame));
    };
    // Checks all four tabs each time, so a tap that disturbs the other pair is noticed. For (true,
    // false) the bonus and total tabs must wear their selected frames, and the emblem and friends
    // tabs must not.
    auto expectChosen = [&](bool isBonus, bool isFriends) {
        EXPECT_EQ(wears(ranking->getEmblemTab(), "button_emblem_select_zh.png"), !isBonus);
        EXPECT_EQ(wears(ranking->getBonusTab(), "button_reward_select_zh.png"), isBonus);
        EXPECT_EQ(wears(ranking->getTotalTab(), "button_total_rank_select_zh.png"), !isFriends);
        EXPECT_EQ(wears(ranking->getFriendsTab(), "button_fd_rank_select_zh.png"), isFriends);
    };
    {
        SCOPED_TRACE("on arrival");
        expectChosen(false, false);
    }
    tap(ranking->getBonusTab());
    {
        SCOPED_TRACE("bonus");
        expectChosen(true, false);
        // The check above shows just that the selected frame is gone; this one makes sure that the
        // plain frame took its place.
        EXPECT_TRUE(wears(ranking->getEmblemTab(), "button_emblem_zh.png"));
    }
    tap(ranking->getFriendsTab());
    {
        SCOPED_TRACE("bonus among friends");
        expectChosen(true, true);
    }
    tap(ranking->getEmblemTab());
    tap(ranking->getTotalTab());
    {
        SCOPED_TRACE("back to emblems of everyone");
        expectChosen(false, false);
        EXPECT_TRUE(wears(ranking->getFriendsTab(), "button_fd_rank_zh.png"));
    }
}

TEST_F(RankingReplyTest, AFailedSaveStillShowsTheFreshReply)
{
    std::filesystem::create_directory(data.path() + "ranking.txt");  // nothing can be written there
    body = R"({"userID":"8","alleRank":[{"name":"Fresh","userID":"8","emblem":"3","coin":"1","fbID":""}],"feRank":[]})";
    RankingScene* ranking = openRanking();
    ASSERT_NE(ranking->getListView(), nullptr);
    ASSERT_EQ(ranking->getRows()->count(), 1u);
    // The name stands in the server's reply alone, so finding it proves that the rows did not come
    // from storage.
    EXPECT_EQ(ranking->getRows()->objectAtIndex<engine::Dictionary>(0)->valueForKey("name")->getText(), "Fresh");
}

TEST_F(RankingReplyTest, TheFirstRowKeepsItsCrownInsideTheListBesideItsPlaceAndItsNameClearOfThePicture)
{
    body =
        R"({"userID":"8","alleRank":[{"name":"Ada Lovelace-Byron the Third","userID":"8","emblem":"60",)"
        R"("coin":"1","fbID":""},{"name":"Bo","userID":"9","emblem":"5","coin":"1","fbID":""}],"feRank":[]})";
    for (const engine::Size shape : windowShapes) {
        SCOPED_TRACE(shapeName(shape));
        // The shape is set before the scene is created, so the ranking is built in that window.
        useWindowShape(shape);
        RankingScene* ranking = openRanking();
        ASSERT_NE(ranking->getListView(), nullptr);
        const engine::Rect list = worldBox(ranking->getListView());
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        const engine::Node* crown = nullptr;
        const engine::Node* picture = nullptr;
        const engine::Node* name = nullptr;
        const engine::Node* place = nullptr;
        // The parts are recognised by their frame or text. A part that is not found stays null and
        // stops the test at the assertion below, before its box is asked for.
        for (engine::Node* part : rowParts(ranking, 0)) {
            auto* sprite = dynamic_cast<engine::Sprite*>(part);
            if (sprite && sprite->isFrameDisplayed(cache->getSpriteFrameByName("icon_golden_crown.png")))
                crown = part;
            if (sprite && sprite->isFrameDisplayed(cache->getSpriteFrameByName("box_fbhead.png")))
                picture = part;
            // rfind with position 0 looks at the start of the text alone, so this asks whether the
            // label begins with "Ada".
            if (auto* label = dynamic_cast<engine::Label*>(part);
                label && label->getString().rfind("Ada", 0) == 0)
                name = part;
            if (auto* label = dynamic_cast<engine::Label*>(part); label && label->getString() == "1")
                place = part;
        }
        ASSERT_TRUE(crown && picture && name && place);
        EXPECT_TRUE(isInside(worldBox(crown), list));
        EXPECT_FALSE(overlaps(worldBox(crown), worldBox(place)));
        EXPECT_FALSE(overlaps(worldBox(crown), worldBox(picture)));
        // The name is drawn smaller to fit its column, right of the picture frame.
        const engine::Rect nameBox = worldBox(name);
        // Edges that just touch count as clear: a name starting at 120 beside a picture ending at
        // 120 passes, and one starting at 119 fails.
        EXPECT_GE(nameBox.getMinX(), worldBox(picture).getMaxX());
        engine::Director::destroyInstance();
    }
}

TEST_F(RankingReplyTest, BackendDownWithACorruptStoredReplyShowsTheMessage)
{
    // Stopped before the scene opens, so the request finds nobody listening and the stored reply
    // is all that is left. TearDown still joins the thread.
    server.stop();
    // The text breaks off inside a row and goes on with a zero byte and two bytes that are not
    // valid UTF-8. The zero is added to a std::string because inside a literal it would cut off
    // the rest.
    data.write("ranking.txt", std::string("{\"alleRank\":[{\"name\"") + '\0' + "\xff\xfe");
    RankingScene* ranking = openRanking();
    EXPECT_EQ(ranking->getListView(), nullptr);
    EXPECT_TRUE(ranking->getMessageLabel()->isVisible());
}

TEST_F(RankingReplyTest, BackDuringTheEntranceLeavesOnce)
{
    // Each centre built reports its entrance: one way out builds one.
    const auto centresBuilt = [this] {
        // Flushed first, so that the file holds the reports made up to now.
        engine::AnalyticsReporter::getInstance()->flush();
        const std::string analytics = data.read(engine::AnalyticsReporter::fileName);
        int count = 0;
        for (std::size_t at = analytics.find("Customer service center"); at != std::string::npos;
             at = analytics.find("Customer service center", at + 1))
            ++count;
        return count;
    };
    // Presses at every moment of the entrance, a second press a few frames later.
    for (int pressedAt = 1; pressedAt < 66; pressedAt += 4) {
        // The values run 1, 5, 9 and so on up to 65, which makes 17 entrances, each left at a
        // different moment.
        SCOPED_TRACE(pressedAt);
        // The analytics file keeps growing from pass to pass, so the count before is taken off the
        // count after.
        const int before = centresBuilt();
        // Held past the scene change, to ask it afterwards.
        RankingScene* ranking = engine::retained(RankingScene::create());
        run(ranking);
        frames(pressedAt);
        back();
        frames(3);
        back();
        // Gives the change of scene time to finish, and a second way out, had the second press
        // started one, time to show.
        frames(150);
        EXPECT_NE(dynamic_cast<CustomerCenterScene*>(runningScene()), nullptr);
        // Leaving during the entrance must also cancel what was to follow it: the request has not
        // gone out even after the long wait.
        EXPECT_FALSE(ranking->isRequestSent());
        EXPECT_EQ(centresBuilt() - before, 1);
        // The director goes first and drops its hold on the scenes; the release below then gives
        // back the reference taken by retained, and the ranking must not be used after it.
        engine::Director::destroyInstance();
        ranking->release();
    }
}

}  // namespace
