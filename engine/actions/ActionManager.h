// ActionManager: steps every running action once per frame. It retains each
// action while it runs and each target while it has actions. Targets are
// stepped in the order they got their first action, their actions in the
// order they were added. The director owns the one manager and steps it
// before the rest of the scheduler's work.
//
// Actions added while the manager steps first run in the next step; actions
// removed during a step are not stepped again.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    static ActionManager* create();
    bool init() { return true; }
    ~ActionManager() override;

    // Starts `action` on `target`. `paused` applies when the target has no
    // actions yet; otherwise the target keeps its pause state.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // The first action of the target with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    // Drops every action of every target (the director's reset).
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getRunningActionCount(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Slot {
        Action* action;  // retained; null once removed
        bool isNew;      // added during the current step
    };
    struct TargetEntry {
        Node* target;  // retained
        std::vector<Slot> actions;
        bool paused;
        bool hasRemoved;  // holds null slots until the sweep
    };

    using Index = std::unordered_map<const Node*, std::size_t>;

    TargetEntry* find(const Node* target);
    const TargetEntry* find(const Node* target) const;
    void removeAt(TargetEntry& entry, std::size_t index);
    void sweep();

    // Targets come and go every few frames (each passenger's walk is a run
    // of short actions), so the storage of the ones that went is kept for
    // the next: a frame allocates nothing once the pools hold enough.
    std::vector<TargetEntry> _targets;  // in order of arrival
    Index _index;
    std::vector<Index::node_type> _spareIndexNodes;
    std::vector<std::vector<Slot>> _spareSlotLists;
    std::vector<Ref*> _released;       // removed actions awaiting the sweep
    std::vector<Ref*> _spareReleased;  // empty; the buffer the next sweep hands to _released
    bool _isStepping = false;
    bool _needsSweep = false;
};

}  // namespace engine
