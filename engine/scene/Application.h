// Application: the interface through which the shell reports the
// application's life to the system's application object. The system creates
// exactly one; the shell borrows it and calls it on the main thread.
#pragma once

namespace engine {

// Language numbers as getCurrentLanguage reports them.
enum class Language : int {
    english = 0,
    chinese = 1,
    french = 2,
    italian = 3,
    german = 4,
    spanish = 5,
    russian = 6,
    korean = 7,
    japanese = 8,
};

class Application {
public:
    // The application object alive, or null.
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Once, after the shell has set up the window and the director; the
    // system runs its first scene here. False ends the process.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The window has a new size, already the director's: the running screen is
    // to be laid out again at it. False when it cannot be now; the shell then
    // puts the old size back, shows the old layout scaled to the window, and
    // asks again on the next frames. The default never can.
    virtual bool applicationDidResize() { return false; }

    // The user's language from the process locale (LC_ALL, LC_MESSAGES,
    // LANG); English when none is set or it is not one of Language.
    virtual Language getCurrentLanguage() const;
    // The language the run was started with (the shell's --lang), before
    // launch; the system keeps it its own way. The default ignores it.
    virtual void setLanguage(Language language) {}
};

}  // namespace engine
