// Services: the one owner of the engine's process-wide services. Each
// service is reached with its class's getInstance(), which makes it on first
// use, and ends with its destroyInstance(), after which the next getInstance()
// makes a fresh one: one lifetime rule and one verb for all of them. The
// shell calls create() as a run starts and destroy() as it ends, so the
// services are built in one written order (base, scene, devices) and torn
// down in its reverse. Tests that want fresh services call the same two.
//
// The program's configuration is not among them: the asset search paths
// (FileUtils), the registered settings keys (Settings) and the screens
// (SceneRegistry) are given by the program before the shell runs and last
// for the process.
#pragma once

#include <vector>

namespace engine {

class Services {
public:
    // Makes every service not made yet, in order; existing ones are kept
    // (a test or the program may have set one up before the run).
    static void create();
    // Ends every service, last made first.
    static void destroy();
    // Their names in the order of construction, for the architecture notes and tests.
    static std::vector<const char*> names();
};

}  // namespace engine
