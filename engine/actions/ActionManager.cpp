/*
 * Steps the actions running on nodes and holds a reference to both while they run. Each target has
 * one entry in _targets, and _index maps the node to that entry's position, so the two must change
 * together. Removing an action stops it and empties its slot at once, but slots, entries and
 * references go only in sweep, which does nothing while update is stepping. An action can
 * therefore add or remove actions, itself included, during its own step. Emptied entries leave
 * their index nodes and slot lists as spares for addAction.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "base/Create.h"
#include "scene/Node.h"

namespace engine {

ActionManager* ActionManager::create()
{
    return createObject<ActionManager>();
}

ActionManager::~ActionManager()
{
    // Stops the actions still running and gives back the references held on them and their
    // targets.
    removeAllActions();
}

ActionManager::TargetEntry* ActionManager::find(const Node* target)
{
    return const_cast<TargetEntry*>(std::as_const(*this).find(target));
}

// The pointer leads into _targets, so it holds only until an entry is added or swept away.
const ActionManager::TargetEntry* ActionManager::find(const Node* target) const
{
    const auto it = _index.find(target);
    return it == _index.end() ? nullptr : &_targets[it->second];
}

// `paused` counts only for a target without an entry; one that already has an entry keeps its own
// state.
void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) return;
    TargetEntry* entry = find(target);
    if (!entry) {
        if (_spareIndexNodes.empty()) {
            _index.emplace(target, _targets.size());
        } else {
            // Reuses a map node taken out by sweep, with a new key, to spare an allocation. Its
            // value is the position the entry gets from the push_back below, so nothing may be
            // added to _targets in between.
            Index::node_type node = std::move(_spareIndexNodes.back());
            _spareIndexNodes.pop_back();
            node.key() = target;
            node.mapped() = _targets.size();
            _index.insert(std::move(node));
        }
        std::vector<Slot> slots;
        if (!_spareSlotLists.empty()) {
            slots = std::move(_spareSlotLists.back());
            _spareSlotLists.pop_back();
        }
        _targets.push_back({retained(target), std::move(slots), paused, false});
        entry = &_targets.back();
    }
    // An action added during update is marked new and waits for the next update before its first
    // step.
    entry->actions.push_back({retained(action), _isStepping});
    // Comes last because start is virtual and may add actions, which can move the vectors and
    // leave `entry` dangling.
    action->start(target);
}

void ActionManager::removeAt(TargetEntry& entry, std::size_t index)
{
    Action* action = entry.actions[index].action;
    // The slot is emptied, not erased, so the indexes used by update and by the callers' loops
    // stay valid.
    entry.actions[index].action = nullptr;
    entry.hasRemoved = true;
    _needsSweep = true;
    action->stop();
    // Released at the sweep: the action may be the one being stepped.
    _released.push_back(action);
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    // A stopped action has forgotten its target, and null is no key in the index, so removing it
    // again does nothing.
    TargetEntry* entry = find(action->getTarget());
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i].action == action) {
            removeAt(*entry, i);
            break;
        }
    sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    // Untagged actions carry invalidTag, so searching for it would hit an arbitrary one of them.
    // With a real tag, only the first match is removed.
    if (tag == Action::invalidTag) return;
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        Action* action = entry->actions[i].action;
        if (action && action->getTag() == tag) {
            removeAt(*entry, i);
            break;
        }
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i].action) removeAt(*entry, i);
    sweep();
}

void ActionManager::removeAllActions()
{
    for (TargetEntry& entry : _targets)
        for (std::size_t i = 0; i < entry.actions.size(); ++i)
            if (entry.actions[i].action) removeAt(entry, i);
    sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (tag == Action::invalidTag) return nullptr;
    const TargetEntry* entry = find(target);
    if (!entry) return nullptr;
    for (const Slot& slot : entry->actions)
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    return nullptr;
}

std::size_t ActionManager::getRunningActionCount(const Node* target) const
{
    const TargetEntry* entry = find(target);
    if (!entry) return 0;
    // Emptied slots stay in the list until the sweep, so its size could count removed actions.
    // Paused actions are counted.
    return std::count_if(entry->actions.begin(), entry->actions.end(),
                         [](const Slot& slot) { return slot.action != nullptr; });
}

void ActionManager::pauseTarget(Node* target)
{
    if (TargetEntry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (TargetEntry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt)
{
    _isStepping = true;
    // Indexes throughout: actions may add targets and actions while they
    // step, which can move the vectors.
    const std::size_t targetCount = _targets.size();
    // Targets added during the pass lie beyond targetCount and wait for the next update. No entry
    // can vanish meanwhile, as sweep returns early.
    for (std::size_t t = 0; t < targetCount; ++t) {
        if (_targets[t].paused) continue;
        // The size is read anew each time: if the action in slot 0 adds another to its target, the
        // loop reaches slot 1 and skips it as new.
        for (std::size_t a = 0; a < _targets[t].actions.size(); ++a) {
            const Slot slot = _targets[t].actions[a];
            if (!slot.action || slot.isNew) continue;
            slot.action->step(dt);
            // The step may have stopped the action (or all of the target's).
            TargetEntry& entry = _targets[t];
            // If the step removed the action, its slot no longer matches and it isn't removed
            // twice. The copied pointer is still good, as releases wait for the sweep.
            if (entry.actions[a].action == slot.action && slot.action->isDone()) removeAt(entry, a);
        }
    }
    _isStepping = false;
    for (TargetEntry& entry : _targets)
        for (Slot& slot : entry.actions) slot.isNew = false;
    sweep();
}

void ActionManager::sweep()
{
    if (_isStepping || !_needsSweep) return;
    // Cleared before the releases, so that a removal they cause can set it again and get its own
    // sweep.
    _needsSweep = false;
    // A release below may remove more actions, which then go to _released
    // (this time the spare buffer) and their own sweep.
    std::vector<Ref*> released;
    released.swap(_released);
    _released.swap(_spareReleased);
    // The size of the list stands for "no entry emptied", in which case the compaction is skipped.
    std::size_t firstEmptied = _targets.size();
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        TargetEntry& entry = _targets[i];
        if (!entry.hasRemoved) continue;
        entry.hasRemoved = false;
        std::erase_if(entry.actions, [](const Slot& slot) { return slot.action == nullptr; });
        if (entry.actions.empty()) {
            // The reference on the target is given back together with those on its actions.
            released.push_back(entry.target);
            firstEmptied = std::min(firstEmptied, i);
        }
    }
    if (firstEmptied < _targets.size()) {
        // Closes the gaps in order: with A, B, C, D and B emptied, `kept` starts at 1, C moves to
        // 1 and D to 2, and the tail from 3 is erased. The index of each survivor is corrected
        // along the way.
        std::size_t kept = firstEmptied;
        for (std::size_t i = firstEmptied; i < _targets.size(); ++i) {
            TargetEntry& entry = _targets[i];
            if (entry.actions.empty()) {
                _spareIndexNodes.push_back(_index.extract(entry.target));
                _spareSlotLists.push_back(std::move(entry.actions));
                continue;
            }
            _index.find(entry.target)->second = kept;
            if (kept != i) _targets[kept] = std::move(entry);
            ++kept;
        }
        _targets.erase(_targets.begin() + static_cast<std::ptrdiff_t>(kept), _targets.end());
    }
    // Last, with the lists consistent: a release may destroy a node, and
    // destroying an action may release the last hold on other objects.
    for (Ref* object : released) object->release();
    released.clear();
    // Keeps the larger of the two emptied buffers, so later sweeps seldom need to allocate.
    if (released.capacity() > _spareReleased.capacity()) _spareReleased.swap(released);
}

}  // namespace engine
