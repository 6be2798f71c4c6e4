// A clip node cuts what its children draw to its rectangle, moved with it,
// within any clip already in force, and children are not hit outside it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "scene/ClipNode.h"
#include "scene/RenderQueue.h"
#include "scene/SceneTestFixture.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"

using namespace engine;

namespace {

class ClipNodeTest : public scenetest::SceneTestFixture {
protected:
    Sprite* square()
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        Sprite* sprite = Sprite::createWithTexture(Texture::create(surface, ""));
        sprite->setAnchorPoint({0, 0});
        return sprite;
    }
    std::vector<DrawQuad> drawn()
    {
        RenderQueue queue;
        Director::getInstance()->visit(queue);
        return queue.getQuads();
    }
};

TEST_F(ClipNodeTest, ChildrenAreDrawnAndHitOnlyInsideTheRectangle)
{
    ClipNode* clip = ClipNode::create({20, 0, 100, 50});
    clip->setPosition(10, 5);
    scene->addChild(clip);
    Sprite* inside = square();
    inside->setPosition(0, 0);
    clip->addChild(inside);

    const std::vector<DrawQuad> quads = drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(quads[0].isClipped);
    EXPECT_EQ(quads[0].clip.origin, (Vec2{30, 5}));
    EXPECT_EQ(quads[0].clip.size, (Size{100, 50}));

    EXPECT_TRUE(inside->isClippedAt({15, 10}));   // left of the rectangle
    EXPECT_FALSE(inside->isClippedAt({35, 10}));  // inside it
    EXPECT_TRUE(inside->isClippedAt({35, 60}));   // above it
    EXPECT_FALSE(clip->isClippedAt({15, 10}));    // the node itself is not cut by its own rectangle

    // A sibling drawn after the clip node is not cut.
    scene->addChild(square());
    const std::vector<DrawQuad> both = drawn();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_FALSE(both[1].isClipped);
}

TEST_F(ClipNodeTest, ANestedClipIsCutToTheOuterOne)
{
    ClipNode* outer = ClipNode::create({0, 0, 40, 40});
    ClipNode* inner = ClipNode::create({20, 20, 100, 100});
    scene->addChild(outer);
    outer->addChild(inner);
    inner->addChild(square());
    const std::vector<DrawQuad> quads = drawn();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].clip.origin, (Vec2{20, 20}));
    EXPECT_EQ(quads[0].clip.size, (Size{20, 20}));
}

}  // namespace
