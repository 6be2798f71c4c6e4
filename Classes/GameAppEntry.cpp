#include "GameAppEntry.h"

#include "GameApp.h"
#include "base/NotificationCenter.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

std::unique_ptr<engine::Application> nativeInit(int width, int height)
{
    if (!engine::Application::getInstance()) {
        engine::Director::getInstance()->setWindowSize({static_cast<float>(width), static_cast<float>(height)});
        return std::make_unique<GameApp>();
    }
    // The drawing context was lost and made again: the scene graph and the
    // game state stand, only what lived in the context comes back.
    engine::TextureCache::getInstance()->reloadAllTextures();
    engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
    return nullptr;
}

#if defined(__ANDROID__)
#include <jni.h>

// The library-load entry of an Android build; the desktop build has no Java side.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_4; }
#endif
