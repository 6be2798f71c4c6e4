/*
 * Keeps two independent lists: factories by name, from which create() builds a scene, and screen
 * class names, which are only checked and listed. Both are vectors searched from the front, and
 * the listings sort a copy, so the stored order stays as added. The one instance is made on first
 * use and lasts until destroyInstance().
 */
#include "shell/SceneRegistry.h"

#include <algorithm>

namespace engine {

namespace {
SceneRegistry* instance = nullptr;
}  // namespace

SceneRegistry* SceneRegistry::getInstance()
{
    if (!instance) instance = new SceneRegistry();
    return instance;
}

void SceneRegistry::destroyInstance()
{
    // All registrations go with it, and pointers got earlier from getInstance() dangle. Deleting
    // null does nothing, so a repeated call is fine.
    delete instance;
    instance = nullptr;
}

void SceneRegistry::add(const std::string& name, Factory factory)
{
    // Replacing in place keeps names unique, which lets create() stop at the first match.
    for (auto& [known, existing] : _factories)
        if (known == name) {
            existing = std::move(factory);
            return;
        }
    _factories.emplace_back(name, std::move(factory));
}

void SceneRegistry::remove(const std::string& name)
{
    std::erase_if(_factories, [&](const auto& entry) { return entry.first == name; });
}

bool SceneRegistry::contains(const std::string& name) const
{
    return std::any_of(_factories.begin(), _factories.end(),
                       [&](const auto& entry) { return entry.first == name; });
}

Scene* SceneRegistry::create(const std::string& name, const std::string& argument, bool hasArgument) const
{
    for (const auto& [known, factory] : _factories)
        if (known == name) return factory ? factory(argument, hasArgument) : nullptr;
    return nullptr;
}

std::vector<std::string> SceneRegistry::names() const
{
    std::vector<std::string> result;
    for (const auto& entry : _factories) result.push_back(entry.first);
    std::sort(result.begin(), result.end());
    return result;
}

void SceneRegistry::addScreenName(const std::string& className)
{
    // Keeps the list free of duplicates, so screenNames() shows a name once.
    if (!isScreenName(className)) _screenNames.push_back(className);
}

bool SceneRegistry::isScreenName(const std::string& className) const
{
    return std::find(_screenNames.begin(), _screenNames.end(), className) != _screenNames.end();
}

std::vector<std::string> SceneRegistry::screenNames() const
{
    std::vector<std::string> result = _screenNames;
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace engine
