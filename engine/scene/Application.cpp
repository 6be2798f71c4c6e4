/*
 * Keeps a pointer to the live application object, set on construction and cleared on destruction,
 * and maps the process locale to a supported language.
 */
#include "scene/Application.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {
Application* instance = nullptr;
}

Application* Application::getInstance()
{
    return instance;
}

Application::Application()
{
    instance = this;
}

Application::~Application()
{
    // A newer object may have taken the slot, and its registration must outlast this one.
    if (instance == this) instance = nullptr;
}

Language Application::getCurrentLanguage() const
{
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = std::getenv(name);
        if (locale && *locale) break;
    }
    if (!locale) return Language::english;
    // Two letters decide: "fr_CA.UTF-8" gives "fr", while "C" matches no entry and falls through
    // to English.
    const std::string code = std::string(locale).substr(0, 2);
    static const struct {
        const char* code;
        Language language;
    } table[] = {{"zh", Language::chinese}, {"fr", Language::french},  {"it", Language::italian},
                 {"de", Language::german},  {"es", Language::spanish}, {"ru", Language::russian},
                 {"ko", Language::korean},  {"ja", Language::japanese}};
    for (const auto& entry : table)
        if (code == entry.code) return entry.language;
    return Language::english;
}

}  // namespace engine
