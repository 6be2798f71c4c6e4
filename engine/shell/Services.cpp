/*
 * Builds and ends the engine's singletons from one table of names and function pointers. create()
 * walks the table forward and destroy() walks it backward, so the order of the rows is the order
 * of dependence, and a new service belongs below those it uses.
 */
#include "shell/Services.h"

#include "analytics/AnalyticsReporter.h"
#include "audio/AudioEngine.h"
#include "base/AssertReporter.h"
#include "base/MainThreadQueue.h"
#include "base/NotificationCenter.h"
#include "base/RandomSource.h"
#include "base/UserDefaults.h"
#include "host/HostBridge.h"
#include "http/HttpClient.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "text/FontResolver.h"

namespace engine {

namespace {

struct Service {
    const char* name;
    void (*create)();
    void (*destroy)();
};

// The lambdas capture nothing and so convert to plain function pointers. T must have static
// getInstance() and destroyInstance().
template <class T>
constexpr Service service(const char* name)
{
    return {name, [] { T::getInstance(); }, [] { T::destroyInstance(); }};
}

// A service may use the ones above it while it lives and while it ends.
const Service services[] = {
    service<AssertReporter>("AssertReporter"),
    service<UserDefaults>("UserDefaults"),
    service<NotificationCenter>("NotificationCenter"),
    service<MainThreadQueue>("MainThreadQueue"),
    service<RandomSource>("RandomSource"),
    service<Director>("Director"),
    service<TouchDispatcher>("TouchDispatcher"),
    service<KeypadDispatcher>("KeypadDispatcher"),
    service<TextureCache>("TextureCache"),
    service<SpriteFrameCache>("SpriteFrameCache"),
    service<AnimationCache>("AnimationCache"),
    service<FontResolver>("FontResolver"),
    service<AudioEngine>("AudioEngine"),
    service<HttpClient>("HttpClient"),
    service<AnalyticsReporter>("AnalyticsReporter"),
    service<HostBridge>("HostBridge"),
};

}  // namespace

void Services::create()
{
    // Called for its effect alone: the row's lambda drops the instance it gets.
    for (const Service& s : services) s.create();
}

void Services::destroy()
{
    // HostBridge, the last row, ends first, while the services above it still stand;
    // AssertReporter ends last, so the others can still report to it.
    for (auto it = std::rbegin(services); it != std::rend(services); ++it) it->destroy();
}

std::vector<const char*> Services::names()
{
    std::vector<const char*> names;
    for (const Service& s : services) names.push_back(s.name);
    return names;
}

}  // namespace engine
