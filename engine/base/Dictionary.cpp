/*
 * Keeps the pairs in a vector, which gives the order, and a hash map from each key to its position
 * in that vector, which makes lookup quick. A method that adds or removes entries has to change
 * both, or the stored positions go wrong. Each entry owns one reference, taken when it is set and
 * given up when it is replaced, removed or cleared.
 */
#include "base/Dictionary.h"

#include "base/Array.h"
#include "base/Create.h"
#include "base/String.h"

namespace engine {

Dictionary* Dictionary::create() { return createObject<Dictionary>(); }

Dictionary::~Dictionary() { removeAllObjects(); }

void Dictionary::setObject(Ref* object, const std::string& key)
{
    if (!object) return;
    // Retained before the old value is released, so setting the object that the key already holds
    // cannot free it.
    object->retain();
    const auto found = _indexByKey.find(key);
    if (found != _indexByKey.end()) {
        Ref*& slot = _entries[found->second].second;
        slot->release();
        slot = object;
        return;
    }
    _indexByKey.emplace(key, _entries.size());
    _entries.emplace_back(key, object);
}

Ref* Dictionary::objectForKey(const std::string& key) const
{
    const auto found = _indexByKey.find(key);
    return found == _indexByKey.end() ? nullptr : _entries[found->second].second;
}

const String* Dictionary::valueForKey(const std::string& key) const
{
    // Never freed: handed out to any number of callers for the whole run.
    static const String* const empty = [] {
        auto* text = new String();
        text->init("");
        return text;
    }();
    const auto* text = dynamic_cast<const String*>(objectForKey(key));
    return text ? text : empty;
}

void Dictionary::removeObjectForKey(const std::string& key)
{
    const auto found = _indexByKey.find(key);
    if (found == _indexByKey.end()) return;
    const std::size_t index = found->second;
    Ref* object = _entries[index].second;
    _indexByKey.erase(found);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Entries behind the gap have moved down by one. With a, b, c at 0, 1, 2, removing a leaves b
    // at 0 and c at 1.
    for (std::size_t i = index; i < _entries.size(); ++i) _indexByKey[_entries[i].first] = i;
    object->release();
}

void Dictionary::removeAllObjects()
{
    // Emptied before the first release, so a destructor that reaches back here finds no
    // half-released entries.
    std::vector<Entry> entries;
    entries.swap(_entries);
    _indexByKey.clear();
    for (auto& entry : entries) entry.second->release();
}

std::vector<std::string> Dictionary::allKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (const auto& entry : _entries) keys.push_back(entry.first);
    return keys;
}

Dictionary* Dictionary::deepCopy() const
{
    Dictionary* copy = create();
    for (const auto& [key, object] : _entries) {
        if (const auto* dictionary = dynamic_cast<const Dictionary*>(object)) {
            // setObject retains the nested copy, so it outlives the pool's pending release.
            copy->setObject(dictionary->deepCopy(), key);
        } else if (const auto* array = dynamic_cast<const Array*>(object)) {
            copy->setObject(array->deepCopy(), key);
        } else {
            copy->setObject(object, key);
        }
    }
    return copy;
}

}  // namespace engine
