/*
 * Pins down how the engine's containers order, own and copy what they hold. Dictionary and
 * OrderedSet are checked for insertion order, Array for editing by index and by object, and
 * deepCopy for sharing nothing with its source. Each test opens an AutoreleasePool first, because
 * the create functions return objects that the pool owns, and that one reference is part of the
 * retain counts expected here.
 */
#include <gtest/gtest.h>

#include "base/Array.h"
#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/OrderedSet.h"
#include "base/String.h"

namespace {

using engine::Array;
using engine::Dictionary;
using engine::String;

// Walks the dictionary with its own iterators, so that iteration order can be compared separately
// from allKeys.
std::vector<std::string> keysInIterationOrder(const Dictionary* d)
{
    std::vector<std::string> keys;
    for (const auto& [key, object] : *d) keys.push_back(key);
    return keys;
}

TEST(ContainersTest, DictionaryKeepsInsertionOrderThroughReplaceAndRemove)
{
    engine::AutoreleasePool pool;
    Dictionary* d = Dictionary::create();
    for (const char* key : {"zeta", "alpha", "mid", "beta"}) d->setObject(String::create(key), key);
    // Replacing "alpha" keeps its place, while "mid" loses its place when removed and comes back
    // at the end: zeta, alpha, beta, mid.
    d->setObject(String::create("again"), "alpha");
    d->removeObjectForKey("mid");
    d->setObject(String::create("new"), "mid");

    const std::vector<std::string> expected = {"zeta", "alpha", "beta", "mid"};
    EXPECT_EQ(keysInIterationOrder(d), expected);
    EXPECT_EQ(d->allKeys(), expected);
    EXPECT_EQ(d->valueForKey("alpha")->getText(), "again");
    EXPECT_EQ(d->valueForKey("beta")->getText(), "beta");
}

TEST(ContainersTest, ValueForKeyIsNeverNull)
{
    engine::AutoreleasePool pool;
    Dictionary* d = Dictionary::create();
    d->setObject(Array::create(), "list");
    EXPECT_EQ(d->valueForKey("missing")->getText(), "");
    // An array has no text, so valueForKey falls back to an empty string just as for a missing
    // key; the typed objectForKey tells the cases apart by returning null on a wrong type.
    EXPECT_EQ(d->valueForKey("list")->getText(), "");
    EXPECT_EQ(d->valueForKey("missing")->intValue(), 0);
    EXPECT_NE(d->objectForKey<Array>("list"), nullptr);
    EXPECT_EQ(d->objectForKey<Dictionary>("list"), nullptr);
}

TEST(ContainersTest, DeepCopyIsIndependentAtEveryLevel)
{
    engine::AutoreleasePool pool;
    Dictionary* inner = Dictionary::create();
    inner->setObject(String::create("1"), "a");
    Array* list = Array::create();
    list->addObject(inner);
    Dictionary* root = Dictionary::create();
    // The same inner dictionary is reached twice, directly and through the list, so the copy has
    // to be deep along both paths.
    root->setObject(inner, "inner");
    root->setObject(list, "list");

    Dictionary* copy = root->deepCopy();
    inner->setObject(String::create("changed"), "a");
    inner->setObject(String::create("added"), "b");
    list->removeAllObjects();

    auto* copiedInner = copy->objectForKey<Dictionary>("inner");
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_NE(copiedInner, inner);
    EXPECT_EQ(copiedInner->valueForKey("a")->getText(), "1");
    EXPECT_EQ(copiedInner->count(), 1u);
    auto* copiedList = copy->objectForKey<Array>("list");
    ASSERT_EQ(copiedList->count(), 1u);
    EXPECT_EQ(copiedList->objectAtIndex<Dictionary>(0)->valueForKey("a")->getText(), "1");
    EXPECT_EQ(keysInIterationOrder(copy), (std::vector<std::string>{"inner", "list"}));
}

TEST(ContainersTest, ArrayRetainsAndEditsInPlace)
{
    engine::AutoreleasePool pool;
    Array* a = Array::create();
    String* x = String::create("x");
    String* y = String::create("y");
    String* z = String::create("z");
    a->addObject(x);
    a->addObject(z);
    a->insertObject(y, 1);
    // An index past the end appends, giving x, y, z, x. The array holds x once per occurrence, so
    // its count is 2 plus the pool's 1.
    a->insertObject(x, 99);
    EXPECT_EQ(x->getRetainCount(), 3u);
    EXPECT_EQ(a->indexOfObject(x), 0u);
    EXPECT_EQ(a->lastObject(), x);
    // Only the first occurrence goes, which leaves y, z, x and puts x at index 2.
    a->removeObject(x);
    EXPECT_EQ(a->objectAtIndex(0), y);
    EXPECT_EQ(a->indexOfObject(x), 2u);
    // Index 7 is outside the three elements: removal changes nothing and lookup gives null.
    a->removeObjectAtIndex(7);
    EXPECT_EQ(a->objectAtIndex(7), nullptr);
    a->sortObjects([](engine::Ref* l, engine::Ref* r) {
        return static_cast<String*>(l)->getText() > static_cast<String*>(r)->getText();
    });
    std::string order;
    for (engine::Ref* item : *a) order += static_cast<String*>(item)->getText();
    EXPECT_EQ(order, "zyx");
    a->removeAllObjects();
    EXPECT_EQ(x->getRetainCount(), 1u);
    EXPECT_FALSE(a->containsObject(x));
}

TEST(ContainersTest, OrderedSetIteratesInInsertionOrderWithoutDuplicates)
{
    engine::AutoreleasePool pool;
    auto* set = engine::OrderedSet::create();
    std::vector<String*> items;
    // The texts count down from 49 to 0, so an order sorted by value would not pass for insertion
    // order.
    for (int i = 0; i < 50; ++i) items.push_back(String::createWithFormat("%d", 49 - i));
    for (String* item : items) set->addObject(item);
    // Adding a member again neither moves nor retains it: items[3] stays at 2, one from the pool
    // and one from the set.
    set->addObject(items[3]);
    set->removeObject(items[10]);
    // Removed and added again, the item moves from position 10 to the end, which the expected
    // vector repeats by hand.
    set->addObject(items[10]);

    std::vector<engine::Ref*> expected(items.begin(), items.end());
    expected.erase(expected.begin() + 10);
    expected.push_back(items[10]);
    EXPECT_EQ(set->toVector(), expected);
    EXPECT_EQ(set->count(), 50u);
    EXPECT_EQ(items[3]->getRetainCount(), 2u);
    EXPECT_EQ(set->anyObject(), items[0]);
}

}  // namespace
