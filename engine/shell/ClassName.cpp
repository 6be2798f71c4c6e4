/*
 * Turns a node's runtime type into a short readable name, so engine::Scene becomes Scene.
 */
#include "shell/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "scene/Node.h"

namespace engine {

std::string className(const Node& node)
{
    const char* mangled = typeid(node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc; the text is already copied, and freeing null
    // is harmless.
    std::free(demangled);
    // Scripts and reports name screens by their class alone.
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace engine
