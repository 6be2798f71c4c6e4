/*
 * Reads the running scene's node tree to tell which screen is on top, which node shows a given
 * picture and where a press on it lands. topScreen picks the node to search, and findPress looks
 * below it, first for a menu item through findButton, then for a bare sprite through findPicture.
 * Both searches take a parent before its children and stop at the first match, so of two buttons
 * with the same picture the earlier in the tree wins.
 */
#include "ScreenPictures.h"

#include <typeinfo>

#include "menu/Menu.h"
#include "menu/MenuItemSprite.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"
#include "scene/TransitionScene.h"
#include "shell/ClassName.h"

using engine::className;
using engine::Node;
using engine::Vec2;

namespace {

// Whether `node` or a sprite on it shows the picture: the cached frame
// `frame`, or else a picture file of that name.
bool showsPicture(const Node* node, const engine::SpriteFrame* frame, const std::string& name)
{
    if (const engine::Sprite* sprite = node->asSprite()) {
        if (frame && sprite->getDisplayFrame() == frame) return true;
        const engine::Texture* texture = sprite->getTexture();
        const std::string path = texture ? texture->getSourcePath() : "";
        // File names are compared only when no cached frame exists. The name is matched against
        // the end of the path, so it may leave out the leading folders.
        if (!frame && path.size() >= name.size() &&
            path.compare(path.size() - name.size(), name.size(), name) == 0)
            return true;
    }
    for (const Node* child : node->getChildren())
        if (showsPicture(child, frame, name)) return true;
    return false;
}

engine::MenuItemSprite* findButtonShowing(Node* node, const engine::SpriteFrame* frame,
                                          const std::string& name)
{
    if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node)) {
        auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
        // An item that fails one of these tests doesn't end the search: its own children and the
        // nodes after it are still tried.
        if (item->getNormalImage() && showsPicture(item->getNormalImage(), frame, name) &&
            item->isEnabled() && ScreenPictures::isShown(item) && (!menu || menu->isEnabled()))
            return item;
    }
    for (Node* child : node->getChildren())
        if (engine::MenuItemSprite* found = findButtonShowing(child, frame, name)) return found;
    return nullptr;
}

bool endsWithScene(const std::string& name)
{
    // A bare "Scene" has exactly five letters and is refused, so a plain scene's class name
    // doesn't count as a screen.
    return name.size() > 5 && name.compare(name.size() - 5, 5, "Scene") == 0;
}

// The last shown screen laid over `node`, at any depth: screens are layers
// named "...Scene" and lie on layers or scenes only.
void findTopOverlay(Node* node, Node*& top, std::string& name)
{
    // Each match overwrites the one before, so the last in tree order wins: with screens A and C
    // side by side and B inside A, `top` becomes A, then B, then C. A hidden child, or one that is
    // no layer, is skipped with all below it.
    for (Node* child : node->getChildren()) {
        if (!child->isVisible() || !child->asLayer()) continue;
        if (std::string childName = className(*child); endsWithScene(childName)) {
            top = child;
            name = std::move(childName);
        }
        findTopOverlay(child, top, name);
    }
}

}  // namespace

Vec2 ScreenPictures::windowCentre(const Node* node)
{
    // The bounding box is in the parent's coordinates, so the parent does the conversion, not the
    // node itself.
    const engine::Rect box = node->getBoundingBox();
    const Vec2 centre{box.getMidX(), box.getMidY()};
    return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
}

bool ScreenPictures::isOnScreen(Vec2 at)
{
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    // Keeps a margin of two pixels: in a window 800 wide, x must lie strictly between 2 and 798.
    return at.x > 2 && at.x < window.width - 2 && at.y > 2 && at.y < window.height - 2;
}

bool ScreenPictures::isShown(const Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

const Node* ScreenPictures::findPicture(const Node* node, const engine::SpriteFrame* frame)
{
    // A hidden node rules out its whole subtree, but ancestors of the node first passed in are not
    // checked.
    if (!node->isVisible()) return nullptr;
    if (const engine::Sprite* sprite = node->asSprite(); sprite && sprite->getDisplayFrame() == frame)
        return node;
    for (const Node* child : node->getChildren())
        if (const Node* found = findPicture(child, frame)) return found;
    return nullptr;
}

engine::MenuItemSprite* ScreenPictures::findButton(Node* node, const std::string& name)
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const std::string resolved = engine::Sprite::resolveFrameName(name);
    if (engine::MenuItemSprite* found =
            findButtonShowing(node, frames->getSpriteFrameByName(resolved), resolved))
        return found;
    // A picture made before the language changed keeps its old name: the
    // Chinese one, or the English twin of a picture for both languages.
    if (resolved != name) return findButtonShowing(node, frames->getSpriteFrameByName(name), name);
    // Reached only when the language rule left the name as it was. With four characters or fewer,
    // nothing would stand before the extension cut off below.
    if (name.size() <= 4 || name.find("_zh.png") != std::string::npos) return nullptr;
    // "play.png" loses its last four characters and becomes "play_en.png".
    const std::string twin = name.substr(0, name.size() - 4) + "_en.png";
    const engine::SpriteFrame* twinFrame = frames->getSpriteFrameByName(twin);
    // Without a cached twin the search is skipped, as a null frame would turn it into a comparison
    // of file names.
    return twinFrame ? findButtonShowing(node, twinFrame, twin) : nullptr;
}

engine::Node* ScreenPictures::topScreen(std::string* name)
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene || director->isInTransition() || dynamic_cast<const engine::TransitionScene*>(scene))
        return nullptr;
    // A plain scene stands for the one layer of the screen it holds.
    Node* top = scene;
    std::string topName = className(*scene);
    // The exact type is compared, so a class derived from Scene keeps standing for itself.
    if (typeid(*scene) == typeid(engine::Scene) && !scene->getChildren().empty()) {
        top = scene->getChildren()[0];
        topName = className(*top);
    }
    // Searches from the scene rather than from `top`, so overlays beside the first child are found
    // too; with no match, `top` and its name stay as set above.
    findTopOverlay(scene, top, topName);
    if (name) *name = topName;
    return top;
}

bool ScreenPictures::findPress(Node* top, const std::string& name, Vec2& at)
{
    if (!top) return false;
    // A button found outside the window ends the search with false, without trying bare sprites.
    // `at` has been written by then, so it means something only when the result is true.
    if (engine::MenuItemSprite* button = findButton(top, name)) {
        at = windowCentre(button);
        return isOnScreen(at);
    }
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(engine::Sprite::resolveFrameName(name));
    const Node* picture = frame ? findPicture(top, frame) : nullptr;
    if (!picture) return false;
    at = windowCentre(picture);
    return isOnScreen(at);
}
