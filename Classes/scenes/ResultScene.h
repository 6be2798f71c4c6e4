// ResultScene: the result board of one game, laid over the paused game
// screen (or over a plain backdrop when started on its own). At creation it
// records the outcome in the save store once and flushes it, sends the score
// upload (the save's rules are Progress::recordOutcome), then slides the board in and counts its figures up; its rest and
// go-on buttons leave it (the go-on button now and then through the quiz).
// Borrows its stage records from the catalogue; its children are the board.
#pragma once

#include <array>

#include "data/EmblemRule.h"
#include "ui/BaseLayer.h"
#include "ui/ScreenAtlases.h"

namespace engine {
class HttpResponse;
class Label;
class Sprite;
}  // namespace engine

struct GameOutcome;
class LineData;
class QuizScene;
class SpriteButton;

class ResultScene : public BaseLayer {
public:
    // Only the layer itself; initWithResult builds the board.
    static ResultScene* create();

    // Records, uploads and builds the board; false when there is no stage or
    // this board has recorded its game already.
    bool initWithResult(LineData* line, const GameOutcome& outcome);

    // The score upload's answer.
    void onLoaded(engine::Ref* sender, engine::HttpResponse* response);
    // Slides in the next board element; the counters start after the last.
    using engine::Node::runAction;
    void runAction();
    void update(float dt) override;
    void onBtnClick(engine::Ref* sender) override;
    // Space and Enter press the go-on button once it is shown.
    bool keyPressed(engine::Key key) override;
    void showQuiz();
    void endQuiz(engine::Ref* answer);

    SpriteButton* getRestButton() const { return restButton; }
    SpriteButton* getNextButton() const { return nextButton; }
    LineData* getNextLine() const { return nextLine; }
    // The counters are done and the buttons are coming in.
    bool areButtonsShown() const { return stage > elementCount + 7; }

private:
    // The outcome into the store; flushed before anything is shown.
    void recordResult();
    void uploadScore();
    void buildBoard();
    // The stage's goals beside the rows, marked met or missed.
    void addGoals(engine::Node* rows, float r);
    // The counters, one per frame (update).
    void countUp();
    // Where the go-on button leads once the quiz is done or skipped.
    void goOn();
    // True for the first leave only: one press, one scene change.
    bool beginLeaving();

    SpriteButton* restButton = nullptr;  // child of the board's menu
    SpriteButton* nextButton = nullptr;  // child of the board's menu
    LineData* line = nullptr;            // borrowed from the catalogue
    LineData* nextLine = nullptr;        // borrowed from the catalogue
    int emblems = 0;
    float delay = 0;
    float shownDelay = 0;
    int percent = 0;
    int shownPercent = 0;
    int satisfaction = 0;
    int coins = 0;
    int shownCoins = 0;
    engine::Label* delayLabel = nullptr;    // child of the box
    engine::Label* carriedLabel = nullptr;  // child of the box
    engine::Label* coinLabel = nullptr;     // child of the box
    engine::Sprite* delayFail = nullptr;
    engine::Sprite* carriedFail = nullptr;
    engine::Sprite* satisfactionFail = nullptr;
    engine::Sprite* coinIcon = nullptr;
    engine::Sprite* face = nullptr;
    // The stage's rules for one to three emblems: the goals beside the rows
    // and the limits of their fail marks (the first emblem's).
    std::array<EmblemRule, 3> rules;
    int elementCount = 0;
    int stage = 0;

    bool isRecorded = false;
    bool isLeaving = false;
    bool hasEndedQuiz = false;
    QuizScene* shownQuiz = nullptr;  // borrowed: the director holds it while it is pushed
    // With the game screen's atlas only when the board loaded it itself
    // (started on its own): otherwise the game screen unloads it.
    ScreenAtlases atlases;
};
