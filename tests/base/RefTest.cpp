/*
 * Checks the life of reference-counted objects: increasing ids, release by the pool, and the path
 * taken when init fails. The static count in Probe shows when an object is really destroyed.
 */
#include <gtest/gtest.h>

#include "base/AutoreleasePool.h"
#include "base/Create.h"
#include "base/Ref.h"

namespace {

// Counts live instances in the constructor and destructor; init returns its argument, so a test
// can choose failure.
class Probe : public engine::Ref {
public:
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init(bool ok) { return ok; }
};
int Probe::alive = 0;

TEST(RefTest, IdsIncreaseInCreationOrder)
{
    engine::AutoreleasePool pool;
    auto* a = engine::createObject<Probe>(true);
    auto* b = engine::createObject<Probe>(true);
    EXPECT_GT(a->getId(), 0u);
    EXPECT_EQ(b->getId(), a->getId() + 1);
}

TEST(RefTest, AutoreleasedObjectLivesUntilDrainUnlessRetained)
{
    engine::AutoreleasePool pool;
    auto* kept = engine::createObject<Probe>(true);
    auto* dropped = engine::createObject<Probe>(true);
    (void)dropped;
    // kept now has two references and dropped has one. Draining takes one from each, which
    // destroys dropped and leaves kept at 1 until the release below.
    kept->retain();
    EXPECT_EQ(Probe::alive, 2);
    pool.drain();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->getRetainCount(), 1u);
    kept->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(RefTest, FailedInitDestroysAndReturnsNull)
{
    engine::AutoreleasePool pool;
    EXPECT_EQ(engine::createObject<Probe>(false), nullptr);
    EXPECT_EQ(Probe::alive, 0);
    // The object that failed never entered the pool, so no later drain can release it again.
    EXPECT_EQ(pool.size(), 0u);
}

}  // namespace
