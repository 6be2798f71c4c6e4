/*
 * Plays the quiz that can come between a stage's result and the next upgrade screen. The first
 * tests put a quiz on screen directly, answer it through its rows, and follow the explanation
 * panel and the continue button, which hands back an answer or leaves for the main menu. The later
 * ones start from a result screen and seed the shared random source just before its next button is
 * used, so that the draw for a quiz is known. Broken quiz sections are run through the same path
 * and must lead on to the upgrade screen without a quiz.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/Create.h"
#include "base/String.h"
#include "data/GameOutcome.h"
#include "data/QuizData.h"
#include "data/SaveKey.h"
#include "data/Utils.h"
#include "scenes/LayoutBoxes.h"
#include "scenes/MainMenuScene.h"
#include "scenes/QuizItem.h"
#include "scenes/QuizScene.h"
#include "scenes/ResultFixture.h"
#include "scenes/ResultScene.h"
#include "scenes/StationUpgradeScene.h"
#include "scenes/TotalResultScene.h"
#include "scenes/ViewAnswerScene.h"
#include "text/Label.h"
#include "ui/ListMenu.h"
#include "ui/SpriteButton.h"

namespace {

using resulttest::ResultFixture;

// Records what a quiz hands back.
class Answers : public engine::Ref {
public:
    bool init() { return true; }
    // Anything that is not an engine string, null included, is recorded as "(none)", so a wrong
    // answer object shows up in the comparison instead of crashing the test.
    void onQuizEnd(engine::Ref* answer)
    {
        auto* text = dynamic_cast<engine::String*>(answer);
        texts.push_back(text ? text->getText() : "(none)");
    }
    // One entry for each call, in order, so a single comparison checks both what was handed back
    // and how often.
    std::vector<std::string> texts;
};

class QuizSceneTest : public ResultFixture {
protected:
    // Creation gives null when there is no quiz that can be asked, so callers check the result
    // before using it. The 30 frames let the scene settle, so that taps land on rows in their
    // final place.
    QuizScene* run()
    {
        QuizScene* quiz = QuizScene::create();
        EXPECT_NE(quiz, nullptr);
        if (!quiz) return nullptr;
        engine::Director::getInstance()->replaceScene(quiz);
        frames(30);
        return quiz;
    }
    // The list may hold children that are not rows, so only quiz items are collected, in child
    // order. The tests rely on that order: the item at index 0 has number 1.
    static std::vector<QuizItem*> items(QuizScene* quiz)
    {
        std::vector<QuizItem*> found;
        for (engine::Node* child : quiz->getAnswerList()->getChildren()) {
            if (auto* item = dynamic_cast<QuizItem*>(child)) found.push_back(item);
        }
        return found;
    }
    // Null means that no explanation is open, which the tests use to see that the panel has
    // closed.
    static ViewAnswerScene* panel(QuizScene* quiz)
    {
        for (engine::Node* child : quiz->getChildren()) {
            if (auto* open = dynamic_cast<ViewAnswerScene*>(child)) return open;
        }
        return nullptr;
    }
    // The mark is a child added to the row, so it is recognised by the picture it shows.
    static bool isMarked(QuizItem* item)
    {
        for (engine::Node* child : item->getChildren()) {
            if (shows(child, "icon_selecte_large.png")) return true;
        }
        return false;
    }
};

// At every window shape the answer rows lie inside the office, the continue
// button sits under it within its width, and an answer greyed out keeps its row
// (and so its text) while the chosen one wears its mark.
TEST_F(QuizSceneTest, TheRowsLieInsideTheOfficeAndContinueSitsUnderIt)
{
    for (const engine::Size shape : windowShapes) {
        SCOPED_TRACE(shapeName(shape));
        useWindowShape(shape);
        QuizScene* quiz = run();
        ASSERT_NE(quiz, nullptr);
        const engine::Rect office = worldBox(quiz->getOffice());
        const std::vector<QuizItem*> answers = items(quiz);
        ASSERT_EQ(answers.size(), 4u);
        for (QuizItem* item : answers) EXPECT_TRUE(isInside(worldBox(item), office)) << item->getNumber();
        const engine::Rect button = worldBox(quiz->getContinueButton());
        // Below the office and within its width: nothing of it hangs past the office's side.
        EXPECT_FALSE(overlaps(button, office));
        EXPECT_GE(button.getMinX(), office.getMinX());
        EXPECT_LE(button.getMaxX(), office.getMaxX());
        EXPECT_TRUE(isInside(button, {0, 0, shape.width, shape.height}));

        // Answer ids count from one and the vector from zero. If the right answer is 1 this takes
        // the second row, otherwise the first, so the choice is wrong whatever the question.
        QuizItem* wrong = answers[quiz->getQuiz()->answerId == 1 ? 1 : 0];
        wrong->activate();
        EXPECT_TRUE(isMarked(wrong));
        // A disabled row draws another node, so that node has to show the row's box as well, or
        // the greyed answer would vanish.
        const engine::Node* greyed = wrong->getDisabledImage();
        ASSERT_NE(greyed, nullptr);
        EXPECT_TRUE(shows(greyed, "box_quiz_option.png"));
        engine::Director::destroyInstance();
    }
}

TEST_F(QuizSceneTest, AnAnswerMarksItGreysTheWrongOnesAndIsGivenOnce)
{
    // The right answer is number 2, so the first case chooses correctly and the second does not.
    const struct {
        int chosen;
        const char* reaction;
        const char* sound;
    } cases[] = {{2, "aniRight.png", "quiz_correct.mp3"}, {4, "aniWrong.png", "wrong.mp3"}};
    for (const auto& c : cases) {
        QuizScene* quiz = run();
        ASSERT_NE(quiz, nullptr);
        std::vector<QuizItem*> answers = items(quiz);
        ASSERT_EQ(answers.size(), 4u);
        tap(answers[c.chosen - 1]);
        // The right answer stays enabled in both cases, even when 4 was chosen, so the player can
        // see which one it was.
        for (QuizItem* item : answers) EXPECT_EQ(item->isEnabled(), item->getNumber() == 2) << item->getNumber();
        EXPECT_TRUE(isMarked(answers[c.chosen - 1]));
        EXPECT_TRUE(shows(quiz->getPerson(), c.reaction));
        bool isPlayed = false;
        // Other effects, such as a button's click, may be playing too, so the list is searched for
        // the expected name.
        for (const auto& effect : engine::AudioEngine::getInstance()->getPlayingEffects()) {
            isPlayed = isPlayed || effect.name == c.sound;
        }
        EXPECT_TRUE(isPlayed) << c.sound;
        EXPECT_TRUE(quiz->hasOverlay());

        // Another answer changes nothing.
        answers[0]->activate();
        answers[1]->activate();
        // After a wrong choice of 4 this looks at row 2, which is still enabled. Its being
        // unmarked therefore shows that the quiz itself refuses a second answer, not just the
        // greyed rows.
        EXPECT_FALSE(isMarked(answers[c.chosen == 2 ? 0 : 1]));
        // An accepted second answer would open another explanation, so exactly one panel is
        // counted.
        int panels = 0;
        for (engine::Node* child : quiz->getChildren()) panels += dynamic_cast<ViewAnswerScene*>(child) != nullptr;
        EXPECT_EQ(panels, 1);
    }
}

TEST_F(QuizSceneTest, ContinueWaitsForTheExplanationAndAnswersZeroOnce)
{
    auto* answers = engine::createObject<Answers>();
    // Nothing else is known to own the recorder, and a drained pool would free it before the quiz
    // calls back. The release at the end balances this.
    answers->retain();
    QuizScene* quiz = run();
    ASSERT_NE(quiz, nullptr);
    quiz->setCallBack(answers, engine::selector(&Answers::onQuizEnd));
    tap(items(quiz)[0]);
    frames(20);
    ASSERT_NE(panel(quiz), nullptr);
    tap(quiz->getContinueButton());
    EXPECT_TRUE(answers->texts.empty()) << "ignored while the explanation is open";

    tap(panel(quiz)->getUnderstoodButton());
    frames(20);
    EXPECT_EQ(panel(quiz), nullptr);
    EXPECT_FALSE(quiz->hasOverlay());
    // The quiz starts with its own music; closing the explanation changes it.
    EXPECT_EQ(engine::AudioEngine::getInstance()->getMusicName(), "line_station_bgm.mp3");
    tap(quiz->getContinueButton());
    // The tap has already ended the quiz. A second activation, sent straight to the button, must
    // not add a second "0".
    quiz->getContinueButton()->activate();
    EXPECT_EQ(answers->texts, std::vector<std::string>{"0"});
    answers->release();
}

TEST_F(QuizSceneTest, SkippedWithoutAnAnswerAndWithoutACallbackGoesToTheMainMenu)
{
    QuizScene* quiz = run();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(engine::AudioEngine::getInstance()->getMusicName(), "quiz_bgm.mp3");
    // No callback was set and no answer given, so continue has nowhere to report to and opens the
    // main menu instead.
    tap(quiz->getContinueButton());
    settle();
    EXPECT_NE(landedOn<MainMenuScene>(), nullptr);
}

TEST_F(QuizSceneTest, EnglishTextsComeFromTheEnglishFields)
{
    // The language is set before the quiz is made, because the rows are filled with their texts at
    // that point.
    store()->setStringForKey(SaveKey::settingLang, "0");
    QuizScene* quiz = run();
    ASSERT_NE(quiz, nullptr);
    std::vector<std::string> texts;
    for (QuizItem* item : items(quiz)) {
        for (engine::Node* child : item->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Stand clear", "Push in", "Run", "Shout"}));
    tap(items(quiz)[1]);
    frames(20);
    ASSERT_NE(panel(quiz), nullptr);
    bool hasExplanation = false;
    // Walks the whole panel with a list of nodes still to visit, since the explanation's label may
    // sit at any depth. The list grows inside the loop, so each node is taken off before its
    // children are added.
    std::vector<engine::Node*> open = {panel(quiz)};
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            hasExplanation = hasExplanation || label->getString() == "Let passengers off first.";
        }
        open.insert(open.end(), node->getChildren().begin(), node->getChildren().end());
    }
    EXPECT_TRUE(hasExplanation);
}

TEST_F(QuizSceneTest, EveryEntryKeepsItsAnswerText)
{
    // The list's data outlives the texts the scene made for it.
    QuizScene* quiz = run();
    ASSERT_NE(quiz, nullptr);
    // Frees the temporary strings that nobody retained. If a row kept only a bare pointer to its
    // text, the reads below would touch a dead object.
    engine::AutoreleasePool::current().drain();
    frames(2);
    const char* expected[] = {"甲", "乙", "丙", "丁"};
    std::vector<QuizItem*> answers = items(quiz);
    ASSERT_EQ(answers.size(), 4u);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        auto* text = dynamic_cast<engine::String*>(answers[i]->getData());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), expected[i]);
    }
}

TEST_F(QuizSceneTest, ResultGoesOnThroughTheQuizOnADrawOfOne)
{
    ResultScene* result = ResultScene::create();
    // The first value is the number of emblems won and the last the money, which is why "150" is
    // expected in the save at the end.
    ASSERT_TRUE(result->initWithResult(line(3), {2, 12, 86, 75, 150}));
    scene->addChild(result);
    ASSERT_TRUE(framesUntilButtons(result));
    frames(30);
    // Seeded only now, after the result's animation: anything drawn in between would use up the
    // number meant for the quiz decision.
    engine::RandomSource::getInstance()->seed(seedDrawing(1));
    tap(result->getNextButton());
    settle();
    auto* quiz = dynamic_cast<QuizScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(quiz, nullptr);
    // The quiz lies on top of the result, which waits below it. After continue the count is back
    // to 1, so neither of them is left under the upgrade screen.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    tap(quiz->getContinueButton());
    settle();
    ASSERT_NE(landedOn<StationUpgradeScene>(), nullptr);
    // Stages are played in falling order here: after stage 3 comes stage 2, and stage 1 is the
    // last.
    EXPECT_EQ(StationUpgradeScene::getUpgradingStage(), line(2));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(scenesReported(), (std::vector<std::string>{"Result", "Quiz", "upgrade"}));
    EXPECT_EQ(savedText(SaveKey::playerMoney), "150");
}

TEST_F(QuizSceneTest, NoQuizAfterAFailedGameOrTheLastStage)
{
    // Stage 3 without emblems is a failed game. Stage 1 with three emblems is a won last stage,
    // which leads to the total result.
    const struct {
        int stationId, emblems;
        bool isTotal;
    } cases[] = {{3, 0, false}, {1, 3, true}};
    for (const auto& c : cases) {
        ResultScene* result = ResultScene::create();
        ASSERT_TRUE(result->initWithResult(line(c.stationId), {c.emblems, 12, 86, 75, 0}));
        scene->addChild(result);
        ASSERT_TRUE(framesUntilButtons(result));
        // The same draw that brings the quiz after a won stage 3, so its absence here is due to
        // the outcome and not to chance.
        engine::RandomSource::getInstance()->seed(seedDrawing(1));
        result->getNextButton()->activate();
        settle();
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        EXPECT_EQ(dynamic_cast<QuizScene*>(running), nullptr) << c.stationId;
        EXPECT_EQ(dynamic_cast<TotalResultScene*>(running) != nullptr, c.isTotal) << c.stationId;
        // Puts an empty scene in place and keeps it in the fixture's pointer, so the next case has
        // a live scene to add its result to. The frame after it lets the change take effect.
        engine::Director::getInstance()->replaceScene(scene = engine::Scene::create());
        frame();
    }
}

// Quiz sections a remote settings reply might bring: none of them can be asked.
struct BrokenQuizCase {
    const char* what;
    std::vector<BundleEntry> entries;
};

// Test names carry the case's own words.
void PrintTo(const BrokenQuizCase& c, std::ostream* out) { *out << c.what; }

// Starts from a complete question and overwrites its answerID alone, so the answer is the only
// thing that can make the section unusable.
BundleEntry withAnswer(const char* answer)
{
    BundleEntry entry = resulttest::question(1, 1);
    // Bound by reference, so the assignment changes the entry itself and not a copy.
    for (auto& [key, value] : entry.values) {
        if (key == "answerID") value = answer;
    }
    return entry;
}

// 0 and 5 lie just outside the four answers, 1 to 4, and "two" is not a number. The last entry has
// a usable answerID but no question text.
const BrokenQuizCase kBrokenQuizzes[] = {
    {"empty section", {}},
    {"answer 0", {withAnswer("0")}},
    {"answer 5", {withAnswer("5")}},
    {"answer not a number", {withAnswer("two")}},
    {"no question", {{"1", {{"quizID", "1"}, {"answerID", "2"}}}}},
};

class BrokenQuizTest : public ResultFixture, public testing::WithParamInterface<BrokenQuizCase> {
protected:
    // The fixture takes its bundle sections when it is constructed, so the case has to be read
    // this early. That works because GetParam is static and GoogleTest sets the parameter before
    // it creates the test.
    BrokenQuizTest() : ResultFixture({resulttest::stations(), {"quiz", GetParam().entries}}) {}
};

TEST_P(BrokenQuizTest, IsSkippedAndTheResultGoesOnAsItsButtonDoes)
{
    // Null is the signal that no quiz can be asked, and the result screen has to cope with it when
    // the draw calls for one.
    EXPECT_EQ(QuizScene::create(), nullptr);
    ResultScene* result = ResultScene::create();
    ASSERT_TRUE(result->initWithResult(line(3), {2, 12, 86, 75, 150}));
    scene->addChild(result);
    ASSERT_TRUE(framesUntilButtons(result));
    // This draw would lead to a quiz if the section were usable, so the test does reach the
    // fallback. The next stage is the same as after a quiz.
    engine::RandomSource::getInstance()->seed(seedDrawing(1));
    result->getNextButton()->activate();
    settle();
    ASSERT_NE(landedOn<StationUpgradeScene>(), nullptr) << GetParam().what;
    EXPECT_EQ(StationUpgradeScene::getUpgradingStage(), line(2));
}

INSTANTIATE_TEST_SUITE_P(Sections, BrokenQuizTest, testing::ValuesIn(kBrokenQuizzes),
                         [](const testing::TestParamInfo<BrokenQuizCase>& info) {
                             // Test names may hold only letters, digits and underscores, and the
                             // cases' descriptions contain spaces, so the index is used: "answer
                             // 5" becomes case2.
                             return "case" + std::to_string(info.index);
                         });

}  // namespace
