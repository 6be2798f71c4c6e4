// SceneRegistry: named scene factories, so a run can start from any screen
// (`--scene game:35`). The system adds its screens at start; the shell only
// looks names up. Factories return an autoreleased scene, or null on failure.
// Beside the factories it keeps the class names screens are entered under.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

class SceneRegistry {
public:
    // The argument is the text after "NAME:"; empty and `hasArgument` false when none was given.
    using Factory = std::function<Scene*(const std::string& argument, bool hasArgument)>;

    static SceneRegistry* getInstance();
    static void destroyInstance();

    // A later registration under the same name replaces the earlier one.
    void add(const std::string& name, Factory factory);
    void remove(const std::string& name);
    bool contains(const std::string& name) const;
    // Null when the name is unknown or the factory fails.
    Scene* create(const std::string& name, const std::string& argument, bool hasArgument) const;
    // Sorted, for messages listing what is known.
    std::vector<std::string> names() const;

    // The class names screens are entered under, as events files (`on
    // SCENE`) and run reports name them; the system adds its own. "Scene",
    // a plain scene with nothing in it, is always known.
    void addScreenName(const std::string& className);
    bool isScreenName(const std::string& className) const;
    // Sorted.
    std::vector<std::string> screenNames() const;

private:
    std::vector<std::pair<std::string, Factory>> _factories;
    std::vector<std::string> _screenNames{"Scene"};
};

}  // namespace engine
