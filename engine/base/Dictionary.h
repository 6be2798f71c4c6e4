// Dictionary: a map from text keys to engine objects that keeps insertion
// order (a property list's file order). It retains its values. Replacing the
// value of an existing key keeps the key's place. Iterating yields
// (key, object) pairs; do not add or remove entries while iterating.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Ref.h"

namespace engine {

class String;

class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, Ref*>;

    static Dictionary* create();

    Dictionary() = default;
    ~Dictionary() override;
    bool init() { return true; }

    // A null object is ignored.
    void setObject(Ref* object, const std::string& key);
    // Null when the key is absent.
    Ref* objectForKey(const std::string& key) const;
    // Null when the key is absent or holds another type.
    template <class T>
    T* objectForKey(const std::string& key) const
    {
        return dynamic_cast<T*>(objectForKey(key));
    }
    // Never null: an empty string when the key is absent or not a string.
    const String* valueForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    std::vector<std::string> allKeys() const;
    std::size_t count() const { return _entries.size(); }

    // A new, autoreleased dictionary in which every nested dictionary and
    // array is copied too; strings are immutable and are shared, as are any
    // other objects.
    Dictionary* deepCopy() const;

    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t> _indexByKey;
};

}  // namespace engine
