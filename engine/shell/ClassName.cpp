#include "shell/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

#include "scene/Node.h"
#include "scene/Scene.h"

namespace engine {

namespace {

std::string demangledName(const std::type_info& type)
{
    const char* mangled = type.name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Scripts and reports name screens by their class alone.
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace

std::string className(const Node& node)
{
    // The player and the report ask for names every frame; demangling is dear,
    // and so is hashing a type's name: keyed by the type's record instead (a
    // type with two records, across shared objects, is only demangled twice).
    static std::unordered_map<const std::type_info*, std::string> names;
    const std::type_info& type = typeid(node);
    auto found = names.find(&type);
    if (found == names.end()) found = names.emplace(&type, demangledName(type)).first;
    return found->second;
}

std::string sceneName(const Scene& scene)
{
    if (typeid(scene) == typeid(Scene) && !scene.getChildren().empty())
        return className(*scene.getChildren()[0]);
    return className(scene);
}

}  // namespace engine
