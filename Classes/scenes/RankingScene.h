// RankingScene: the online ranking: the players with the most emblems or
// the most money ("bonus"), among everyone or among the player's Facebook
// friends. It shows itself with a short entrance animation, then sends the
// player's scores to the backend and lists the reply's rows, each with its
// crown, name, score and profile picture. Back plays the entrance backwards
// and leaves for the customer service centre, exactly once.
//
// The reply is read in memory: a body that is not a JSON object, or lists
// that are missing or not lists, give empty lists and a message on screen;
// the body is kept as "ranking.txt" only when it is a JSON object. The
// scene retains the reply and the actions of its animation; the buttons, tabs
// and boxes are its children.
#pragma once

#include <string>
#include <vector>

#include "ui/BaseScene.h"
#include "ui/ScreenAtlases.h"
#include "widgets/ListViewDelegate.h"

namespace engine {
class Array;
class Dictionary;
class HttpResponse;
class IntervalAction;
class Label;
class ListView;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

class SpriteButton;

class RankingScene : public BaseScene, public engine::ListViewDelegate {
public:
    // Rows beyond this in one list are left out: the backend sends its top fifty.
    static constexpr std::size_t maxRows = 100;

    static RankingScene* create();
    bool init() override;
    ~RankingScene() override;

    void onBtnClick(engine::Ref* sender) override;
    // One step of the entrance (or, reversing, the exit) animation; past the
    // last step of the entrance it sends the request, before the first step
    // of the exit it leaves.
    void runAction();
    void onLoaded(engine::Ref* sender, engine::HttpResponse* response);
    // Builds the list from the reply read by onLoaded.
    void reload2(float dt = 0);
    // Shows the rows of the current mode and list choice.
    void reload();
    // The empty-list message: why the shown list has nobody.
    void showWhyEmpty();
    void changePange(bool up);
    // Replaces this scene with the customer service centre (once).
    void close();
    engine::Node* getItemSprite(int row);

    int numberOfCells(engine::ListView* listView) override;
    engine::ListViewCell* cellForRow(engine::ListView* listView, int row) override;
    void didClickCellAtRow(engine::ListView* listView, int row) override {}
    void didScrollToRow(engine::ListView* listView, int row) override;

    // The rows of a reply's list: its dictionaries, at most maxRows of them,
    // in a new autoreleased array; empty, with isList false, when the list is
    // missing or not a list.
    static engine::Array* rowsOf(engine::Dictionary* reply, const std::string& key, bool* isList = nullptr);

    engine::ListView* getListView() const { return _listView; }
    SpriteButton* getBackButton() const { return _backButton; }
    engine::MenuItemSprite* getTotalTab() const { return _totalTab; }
    engine::MenuItemSprite* getFriendsTab() const { return _friendsTab; }
    engine::MenuItemSprite* getEmblemTab() const { return _emblemTab; }
    engine::MenuItemSprite* getBonusTab() const { return _bonusTab; }
    engine::Array* getRows() const { return _rows; }
    engine::Dictionary* getReply() const { return _reply; }
    engine::Label* getMessageLabel() const { return _messageLabel; }
    // Says why a shown list has nobody on it.
    engine::Label* getEmptyLabel() const { return _emptyLabel; }
    bool isRequestSent() const { return _isRequestSent; }
    int getMode() const { return _mode; }
    int getListChoice() const { return _listChoice; }

private:
    struct AnimationEntry {
        engine::Node* node = nullptr;                  // a child of the scene or of its menu
        engine::IntervalAction* action = nullptr;      // retained; null: scale in and out
    };

    void sendRequest();
    // The message in place of the list when the ranking cannot be shown.
    void showUnavailable(const char* why);
    // The reply's two lists of the mode (emblems or money) as the rows; false,
    // with the message shown, when the reply lacks either.
    bool takeRows();
    // Each pair of tabs wears the chosen picture on the one whose list is shown.
    void showChosenTabs();
    void updatePagingButtons();

    engine::ListView* _listView = nullptr;  // child of the outer box
    int _firstRow = 0;
    SpriteButton* _backButton = nullptr;  // children of the button menu
    SpriteButton* _upButton = nullptr;
    SpriteButton* _downButton = nullptr;
    engine::MenuItemSprite* _totalTab = nullptr;
    engine::MenuItemSprite* _friendsTab = nullptr;
    engine::MenuItemSprite* _emblemTab = nullptr;
    engine::MenuItemSprite* _bonusTab = nullptr;
    SpriteButton* _facebookButton = nullptr;
    engine::Sprite* _outerBox = nullptr;  // child
    int _animationIndex = 0;
    std::vector<AnimationEntry> _animationList;
    bool _isReversing = false;
    engine::Array* _rows = nullptr;        // retained: the rows shown
    engine::Array* _allRows = nullptr;     // retained
    engine::Array* _friendRows = nullptr;  // retained
    int _mode = 0;                         // 0 emblems, 1 bonus
    int _listChoice = 0;                   // 0 everyone, 1 friends
    engine::Sprite* _modeIcon = nullptr;   // child of the outer box
    engine::Dictionary* _reply = nullptr;  // retained; null until a reply has been read
    engine::Dictionary* _arrivedReply = nullptr;  // retained from onLoaded to reload2
    std::string _arrivedBody;
    engine::Label* _messageLabel = nullptr;  // child of the outer box
    engine::Label* _emptyLabel = nullptr;    // child of the outer box
    engine::Node* _animatingNode = nullptr;  // the node running the current step
    bool _isRequestSent = false;
    bool _hasClosed = false;
    ScreenAtlases _atlases;
};
