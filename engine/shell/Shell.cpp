#include "shell/Shell.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <typeinfo>
#include <unordered_set>

#include "analytics/AnalyticsReporter.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/AssertReporter.h"
#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/LogFile.h"
#include "base/RandomSource.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "host/AlertOverlay.h"
#include "host/DesktopHost.h"
#include "host/HostBridge.h"
#include "http/HttpClient.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "render/OffscreenRenderDevice.h"
#include "render/WindowRenderDevice.h"
#include "resources/TextureCache.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/RenderQueue.h"
#include "scene/Scene.h"
#include "scene/TransitionScene.h"
#include "shell/ClassName.h"
#include "shell/CommandLine.h"
#include "shell/DesktopInput.h"
#include "shell/EventScript.h"
#include "shell/FrameLoop.h"
#include "shell/GamepadInput.h"
#include "shell/RunReport.h"
#include "shell/SceneRegistry.h"
#include "shell/Services.h"
#include "shell/ShellOptions.h"
#include "shell/TouchFeed.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Written by the handler and polled by loop(). This is the type the language standard lets a
// signal handler write.
volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int)
{
    // Only raises the flag, so the loop ends at its next turn and the normal ending, report
    // included, still runs.
    quitSignal = 1;
}

// One run: its start, its frames (driven by the FrameLoop of the platform)
// and its end. Kept on the heap, since a browser calls its frames after the
// caller of Shell::run has returned.
class ShellRun : public FrameSteps {
public:
    explicit ShellRun(ShellOptions options)
        : _options(std::move(options)), _isOnVirtualClock(FrameLoop::isOnVirtualClock(_options))
    {
    }
    // Everything before the first frame: -1 when the frames may run, else the exit code.
    int start(const Shell::ApplicationFactory& createApplication);
    void setPlayer(std::unique_ptr<AutoPlayer> player) { _player = std::move(player); }
    const ShellOptions& options() const { return _options; }

    bool isDone() override;
    double getFrameInterval() const override;
    void stepFrame(float dt) override;
    void pressBack() override;
    void resize(int width, int height) override { noteWindowSize(width, height); }
    const std::string* getTextInput() const override;
    void editText(int erased, const std::string& added) override;
    Rect getTextFieldFrame() const override;
    int finish() override;

private:
    bool openDevices();
    bool prepareData();
    void installDevices();
    bool startScene();
    // Runs one frame's actions, touch phases as one set per phase in order.
    void applyActions(const std::vector<EventScript::Action>& actions);
    void noteScene();
    void noteOverlays(const Scene& scene);
    // Whether this frame must be drawn: always in a window; headless only
    // when it is saved, unless every frame is asked for.
    bool mustDraw(long frame) const;
    // Writes the frame on screen as PNG; a failure is said on standard error
    // and makes the run exit 1.
    void saveFrame(const std::string& path);
    // Whether a file can be made or replaced at `path`, tried by making it
    // (and removing it again when it was not there): an output the caller
    // asked for must not be found unwritable only when the run ends.
    static bool canWrite(const std::string& path);
    void pressMenu();
    // A scripted controller event, through the same mapping a real one takes.
    void injectGamepad(const EventScript::Action& action);
    void pressKey(Key key);
    void scrollWheel(float notches, Vec2 location);
    void hoverPointer(Vec2 location);
    void enterBackground();
    void enterForeground();
    // The window now has this size: the running screen is laid out again at it as soon as it can be.
    void noteWindowSize(int width, int height);
    // Asks the application to lay the running screen out at the waiting size; the picture takes
    // that size once it has.
    void layOutAgain();
    void shutDown();

    // The run's own pool, made before anything is autoreleased: the director
    // drains it every frame, and what is still in it at the end is released
    // before the services end.
    AutoreleasePool _pool;
    const ShellOptions _options;
    const bool _isOnVirtualClock;
    EventScript _script;
    std::unique_ptr<AutoPlayer> _player;
    // Outlives the services, so that their last lines reach the file too.
    std::unique_ptr<LogFile> _logFile;
    RunReport _report;
    Clock::time_point _startTime = Clock::now();
    std::uint64_t _logLinesBefore = 0;
    std::unique_ptr<WindowRenderDevice> _window;
    std::unique_ptr<OffscreenRenderDevice> _offscreen;
    std::unique_ptr<Application> _application;
    std::unique_ptr<DesktopInput> _input;
    std::unique_ptr<GamepadInput> _gamepad;
    DesktopHost* _host = nullptr;  // owned by the host bridge
    TouchFeed _touches;
    bool _isInBackground = false;
    bool _isQuitting = false;
    bool _hasVideo = false;
    bool _hasGamepads = false;
    // The window's size, waiting for the running screen to be laid out at it.
    std::optional<Size> _waitingSize;
    std::uint64_t _lastSceneId = 0;
    std::unordered_set<std::uint64_t> _checkedNodeIds;  // nodes already seen by noteOverlays
    bool _isLastFrameDrawn = false;
    bool _hasOutputFailed = false;  // a screenshot could not be written
};

int ShellRun::start(const Shell::ApplicationFactory& createApplication)
{
    // The report covers this run only, also when a process runs several.
    AssertReporter::destroyInstance();
    Services::create();
    _logLinesBefore = getLogLineCount();
    if (!_options.eventsPath.empty()) {
        std::string error;
        if (!_script.load(_options.eventsPath, error)) {
            std::fprintf(stderr, "dwell: %s\n", error.c_str());
            return 2;
        }
        const SceneRegistry* registry = SceneRegistry::getInstance();
        if (!_script.checkSceneNames(
                [registry](const std::string& name) { return registry->isScreenName(name); }, error)) {
            std::string known;
            for (const std::string& name : registry->screenNames()) known += "  " + name + "\n";
            std::fprintf(stderr, "dwell: %s; known scenes:\n%s", error.c_str(), known.c_str());
            return 2;
        }
    }
    if (!_options.sceneName.empty() && !SceneRegistry::getInstance()->contains(_options.sceneName)) {
        std::string known;
        for (const std::string& name : SceneRegistry::getInstance()->names()) known += "  " + name + "\n";
        std::fprintf(stderr, "dwell: unknown scene '%s'; known scenes:\n%s", _options.sceneName.c_str(),
                     known.empty() ? "  (none)\n" : known.c_str());
        return 2;
    }
    const std::pair<const char*, const std::string*> outputs[] = {{"screenshot", &_options.screenshotPath},
                                                                  {"report", &_options.reportPath}};
    for (const auto& [what, path] : outputs) {
        if (path->empty() || canWrite(*path)) continue;
        std::fprintf(stderr, "dwell: cannot write the %s %s: %s\n", what, path->c_str(),
                     std::strerror(errno));
        return 2;
    }
    if (!prepareData()) return 2;
    if (!openDevices()) {
        shutDown();
        return 1;
    }
    installDevices();

    _application = createApplication();
    if (_application && !_options.lang.empty())
        _application->setLanguage(_options.lang == "en" ? Language::english : Language::chinese);
    if (!_application || !_application->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "dwell: the application did not launch\n");
        shutDown();
        return 1;
    }
    if (!startScene()) {
        shutDown();
        return 2;
    }
    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);
    return -1;
}

int ShellRun::finish()
{
    // The last frame is the one on screen before the application leaves it.
    if (!_options.screenshotPath.empty()) {
        if (!_isLastFrameDrawn && _offscreen) {
            RenderQueue queue;
            Director::getInstance()->visit(queue);
            _offscreen->render(queue);
        }
        saveFrame(_options.screenshotPath);
    }
    _touches.cancelAll();
    enterBackground();
    // One more step lets work posted by the background path (callbacks, releases) finish.
    Director::getInstance()->mainLoop(0);

    _report.wallSeconds = std::chrono::duration<double>(Clock::now() - _startTime).count();
    _report.peakMemoryKiB = RunReport::readPeakMemoryKiB();
    _report.assertions = AssertReporter::getInstance()->getMessages();
    _report.logLines = static_cast<long>(getLogLineCount() - _logLinesBefore);
    _report.eventsPending = static_cast<long>(_script.getPendingCount());
    _report.store = UserDefaults::getInstance()->entries();
    _report.isSaved = UserDefaults::getInstance()->isSaved();
    _report.saveProblems = UserDefaults::getInstance()->getSaveProblems();
    int exitCode = _hasOutputFailed ? 1 : 0;
    if (!_options.reportPath.empty() && !_report.write(_options.reportPath)) exitCode = 1;
    shutDown();
    return exitCode;
}

bool ShellRun::prepareData()
{
    FileUtils* files = FileUtils::getInstance();
    if (!_options.dataDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(_options.dataDir, error);
        if (error) {
            std::fprintf(stderr, "dwell: cannot make the data directory %s: %s\n", _options.dataDir.c_str(),
                         error.message().c_str());
            return false;
        }
        const std::string dataDir = std::filesystem::absolute(_options.dataDir).string();
        files->setWritablePath(dataDir);
        // A data directory named for the run is the whole of it: its own settings, not the user's.
        files->setConfigPath(dataDir);
    } else if (FileUtils::findDefaultWritablePath().empty()) {
        std::fprintf(stderr,
                     "dwell: neither XDG_DATA_HOME nor HOME is set, so there is no place for the save; name "
                     "one with --data-dir DIR\n");
        return false;
    }
    const std::string dataDir = files->getWritablePath();
    if (dataDir.empty()) return false;
    _logFile = std::make_unique<LogFile>(dataDir + LogFile::fileName, _options.isVerbose);
    if (!Settings::getInstance()->load(_options.configPath)) {
        std::fprintf(stderr, "dwell: cannot read the config file %s\n", _options.configPath.c_str());
        return false;
    }
    if (_options.seed) {
        std::srand(*_options.seed);
        srand48(*_options.seed);
        RandomSource::getInstance()->seed(*_options.seed);
    }
    return true;
}

bool ShellRun::openDevices()
{
    const int width = _options.windowWidth;
    const int height = _options.windowHeight;
    if (_options.isHeadless) {
        _offscreen = OffscreenRenderDevice::create(width, height);
        if (!_offscreen) std::fprintf(stderr, "dwell: cannot make the offscreen picture\n");
        return _offscreen != nullptr;
    }
    const char* driver = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        // Set even if no window follows, because the started video part must be quit in shutDown()
        // either way.
        _hasVideo = true;
        driver = SDL_GetCurrentVideoDriver();
    }
    // SDL's stand-in drivers open "windows" nobody can see.
    const bool hasDisplay = driver && std::string(driver) != "dummy" && std::string(driver) != "offscreen";
    if (hasDisplay) _window = WindowRenderDevice::create("Dwell", width, height);
    if (!_window) {
        std::fprintf(stderr,
                     "dwell: no display to open a window on (SDL video: %s). Set DISPLAY or "
                     "WAYLAND_DISPLAY, or run with --headless.\n",
                     hasDisplay ? SDL_GetError()
                     : driver   ? driver
                                : SDL_GetError());
        return false;
    }
    // Screenshots are saved after the director has finished the frame, so the window must still
    // hold it then. This is asked for only when some screenshot is wanted.
    _window->setKeepsLastFrame(!_options.screenshotPath.empty() || _options.screenshotEvery > 0);
    return true;
}

void ShellRun::installDevices()
{
    Director* director = Director::getInstance();
    RenderDevice* device = _window ? static_cast<RenderDevice*>(_window.get()) : _offscreen.get();
    director->setWindowSize(device->getPixelSize());
    director->setRenderDevice(device);

    if (_options.isHeadless) AudioEngine::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
    // Pictures decoded ahead serve the frames drawn; a run drawing none, or only its last, does without.
    TextureCache::getInstance()->setDecodingAhead(_window || _options.drawsEveryFrame ||
                                                  _options.screenshotEvery > 0);

    auto host = std::make_unique<DesktopHost>();
    _host = host.get();
    HostBridge::getInstance()->setHost(std::move(host));

    const DesktopInput::Handlers handlers{
        [this] { pressBack(); }, [this] { pressMenu(); }, [this](Key key) { pressKey(key); },
        [this](float notches, Vec2 location) { scrollWheel(notches, location); },
        [this](Vec2 location) { hoverPointer(location); }};
    const Size size = director->getWindowSize();
    _gamepad = std::make_unique<GamepadInput>(handlers, Vec2{size.width / 2, size.height / 2});
    if (_window) {
        // Controllers plugged in now or later announce themselves as events.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) _hasGamepads = true;
        SDL_Window* window = _window->getWindow();
        AssertReporter::getInstance()->setPresenter(
            [window](const std::string& title, const std::string& message) {
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), window);
            });
        _input = std::make_unique<DesktopInput>(_touches, *_window, _host, handlers);
    } else {
        // Headless: assertions are recorded for the report, never shown.
        AssertReporter::getInstance()->setPresenter({});
    }
}

bool ShellRun::startScene()
{
    if (_options.sceneName.empty()) return true;
    Scene* scene = SceneRegistry::getInstance()->create(_options.sceneName, _options.sceneArgument,
                                                        _options.hasSceneArgument);
    if (!scene) {
        // The screen's own reason (a malformed argument, an unknown stage) is a line of the log.
        std::fprintf(stderr, "dwell: the scene '%s%s%s' could not be made (%s%s says why)\n",
                     _options.sceneName.c_str(), _options.hasSceneArgument ? ":" : "", _options.sceneArgument.c_str(),
                     FileUtils::getInstance()->getWritablePath().c_str(), LogFile::fileName);
        return false;
    }
    Director* director = Director::getInstance();
    if (director->getSceneCount() == 0)
        director->runWithScene(scene);
    else
        director->replaceScene(scene);
    return true;
}

bool ShellRun::isDone()
{
    if (_isQuitting) return true;
    if (_options.frames > 0 && _report.frames >= _options.frames) return true;
    return quitSignal || Director::getInstance()->hasEnded();
}

double ShellRun::getFrameInterval() const
{
    return _window && !_isOnVirtualClock ? Director::getInstance()->getAnimationInterval() : _options.dt;
}

void ShellRun::stepFrame(float dt)
{
    const long frame = _report.frames + 1;
    if (_window) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                _isQuitting = true;
            } else if (event.type == SDL_WINDOWEVENT) {
                const auto what = event.window.event;
                if (what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_FOCUS_LOST) {
                    _touches.cancelAll();
                    enterBackground();
                } else if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    enterForeground();
                } else if (what == SDL_WINDOWEVENT_SIZE_CHANGED && FrameLoop::isSizedByWindow()) {
                    noteWindowSize(event.window.data1, event.window.data2);
                }
            } else if (!_gamepad->handle(event)) {
                _input->handle(event);
            }
        }
        _input->updateTextInput();
        if (_isQuitting) return;
    }
    const std::vector<EventScript::Action> scripted = _script.takeActions(frame);
    _report.eventsApplied += static_cast<long>(scripted.size());
    applyActions(scripted);
    if (_player) applyActions(_player->play(frame));
    layOutAgain();

    Director* director = Director::getInstance();
    _isLastFrameDrawn = mustDraw(frame);
    RenderDevice* device = _window ? static_cast<RenderDevice*>(_window.get()) : _offscreen.get();
    director->setRenderDevice(_isLastFrameDrawn ? device : nullptr);
    // On the virtual clock the network keeps no pace of its own: each reply comes on the
    // frame after its request, so that a run repeats whatever the server's speed.
    if (_isOnVirtualClock) HttpClient::getInstance()->waitForReplies();
    director->mainLoop(dt);
    AudioEngine::getInstance()->update(dt);
    _report.frames = frame;
    // The virtual clock counts exact steps, free of float rounding.
    if (!_isOnVirtualClock)
        _report.simulatedSeconds += dt;
    else
        _report.simulatedSeconds = double(frame) * _options.dt;
    noteScene();
    if (_options.screenshotEvery > 0 && frame % _options.screenshotEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
        std::error_code error;
        std::filesystem::create_directories(_options.screenshotDir, error);
        saveFrame((std::filesystem::path(_options.screenshotDir) / name).string());
    }
}

bool ShellRun::mustDraw(long frame) const
{
    if ((_window && !_isOnVirtualClock) || _options.drawsEveryFrame) return true;
    if (_options.screenshotEvery > 0 && frame % _options.screenshotEvery == 0) return true;
    return !_options.screenshotPath.empty() && frame == _options.frames;
}

void ShellRun::applyActions(const std::vector<EventScript::Action>& actions)
{
    using Kind = EventScript::Action::Kind;
    for (std::size_t i = 0; i < actions.size();) {
        const Kind kind = actions[i].kind;
        std::vector<TouchFeed::Contact> contacts;
        std::vector<long> fingers;
        std::size_t j = i;
        for (; j < actions.size() && actions[j].kind == kind; ++j) {
            contacts.push_back({actions[j].finger, actions[j].location});
            fingers.push_back(actions[j].finger);
        }
        switch (kind) {
            case Kind::TouchBegan:
                _touches.begin(contacts);
                break;
            case Kind::TouchMoved:
                _touches.move(contacts);
                break;
            case Kind::TouchEnded:
                _touches.end(contacts);
                break;
            case Kind::TouchCancelled:
                _touches.cancel(fingers);
                break;
            default:
                for (std::size_t k = i; k < j; ++k) {
                    if (kind == Kind::BackKey)
                        pressBack();
                    else if (kind == Kind::MenuKey)
                        pressMenu();
                    else if (kind == Kind::DesktopKey)
                        pressKey(actions[k].key);
                    else if (kind == Kind::Wheel)
                        scrollWheel(actions[k].notches, actions[k].location);
                    else if (kind == Kind::Hover)
                        hoverPointer(actions[k].location);
                    else if (kind == Kind::Background)
                        enterBackground();
                    else if (kind == Kind::Gamepad)
                        injectGamepad(actions[k]);
                    else if (kind == Kind::Resize && _window)
                        _window->setWindowSize(int(actions[k].location.x), int(actions[k].location.y));
                    else if (kind == Kind::Resize)
                        noteWindowSize(int(actions[k].location.x), int(actions[k].location.y));
                    else
                        enterForeground();
                }
                break;
        }
        i = j;
    }
}

void ShellRun::noteScene()
{
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    // During a transition the scene coming in has already entered.
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) running = transition->getInScene();
    if (!running) return;
    // Comes before the id test because an overlay can open long after its scene was entered.
    noteOverlays(*running);
    if (running->getId() == _lastSceneId) return;
    // Only the latest id is kept, so a return to an earlier scene counts as another entry, both in
    // the report and for `on NAME#2` lines.
    _lastSceneId = running->getId();
    const std::string name = sceneName(*running);
    _report.scenes.push_back(name);
    // Its first chance to take input is the next frame.
    _script.noteSceneEntered(name, _report.frames + 1);
}

// An overlay is a screen laid over a scene: a layer of the system's own whose
// class, by the system's naming, ends in "Scene", among the scene's children or
// theirs (the screen's own layer, the scene's first child, is the scene itself).
void ShellRun::noteOverlays(const Scene& scene)
{
    const bool isPlain = typeid(scene) == typeid(Scene);
    auto check = [this](const Node* node) {
        if (!_checkedNodeIds.insert(node->getId()).second) return;
        if (!node->asLayer()) return;
        const std::string name = className(*node);
        if (name.size() < 5 || name.compare(name.size() - 5, 5, "Scene") != 0) return;
        _report.overlays.push_back(name);
        _script.noteSceneEntered(name, _report.frames + 1);
    };
    const std::vector<Node*>& children = scene.getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Node* child = children[i];
        if (i > 0 || !isPlain) check(child);
        for (const Node* grandchild : child->getChildren()) check(grandchild);
    }
}

void ShellRun::saveFrame(const std::string& path)
{
    const bool isSaved = _window ? _window->savePng(path) : _offscreen->savePng(path);
    if (isSaved) return;
    std::fprintf(stderr, "dwell: cannot write the screenshot %s\n", path.c_str());
    _hasOutputFailed = true;
}

bool ShellRun::canWrite(const std::string& path)
{
    const bool isThere = ::access(path.c_str(), F_OK) == 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    if (!isThere) ::unlink(path.c_str());
    return true;
}

void ShellRun::noteWindowSize(int width, int height)
{
    _waitingSize = Size{float(width), float(height)};
}

void ShellRun::layOutAgain()
{
    Director* director = Director::getInstance();
    if (!_waitingSize || !_application || _isInBackground) return;
    const Size laidOut = director->getWindowSize();
    if (_waitingSize->width == laidOut.width && _waitingSize->height == laidOut.height) {
        _waitingSize.reset();
        return;
    }
    // A dialog of the host is laid out for the picture it is drawn over; the screen waits for it.
    if ((_host && _host->hasOverlay()) || director->isInTransition()) return;
    director->setWindowSize(*_waitingSize);
    RenderDevice* device = _window ? static_cast<RenderDevice*>(_window.get()) : _offscreen.get();
    if (!_application->applicationDidResize()) {
        director->setWindowSize(laidOut);
        return;
    }
    // Only a picture that cannot be allocated fails here; the new screen is then cut to the old one.
    if (!device->setPixelSize(int(_waitingSize->width), int(_waitingSize->height)))
        logNotice("dwell: cannot draw at %.0fx%.0f; the picture stays %.0fx%.0f", _waitingSize->width,
                  _waitingSize->height, laidOut.width, laidOut.height);
    _gamepad->setCentre({_waitingSize->width / 2, _waitingSize->height / 2});
    _waitingSize.reset();
}

void ShellRun::pressBack()
{
    // An open host dialog takes the back key, as a native dialog would.
    if (_host && _host->dismiss()) return;
    KeypadDispatcher::getInstance()->backClicked();
}

const std::string* ShellRun::getTextInput() const
{
    return _host && _host->wantsTextInput() ? &_host->getAlert().text : nullptr;
}

void ShellRun::editText(int erased, const std::string& added)
{
    if (!_host || !_host->wantsTextInput()) return;
    for (int i = 0; i < erased; ++i) _host->removeLastCharacter();
    _host->addText(added);
}

Rect ShellRun::getTextFieldFrame() const
{
    const AlertOverlay* alert = _host && _host->wantsTextInput() ? _host->getAlertOverlay() : nullptr;
    return alert ? alert->getFieldFrame() : Rect();
}

void ShellRun::injectGamepad(const EventScript::Action& action)
{
    SDL_Event event{};
    if (action.padButton >= 0) {
        event.type = SDL_CONTROLLERBUTTONDOWN;
        event.cbutton.button = static_cast<Uint8>(action.padButton);
        event.cbutton.state = SDL_PRESSED;
    } else {
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = static_cast<Uint8>(action.padAxis);
        event.caxis.value = static_cast<Sint16>(action.padShare * 32767);
    }
    _gamepad->handle(event);
}

void ShellRun::pressMenu()
{
    if (_host && _host->hasOverlay()) return;
    KeypadDispatcher::getInstance()->menuClicked();
}

// Desktop keys, the wheel and the pointer go to the game only while no host
// dialog lies over it, as touches do.
void ShellRun::pressKey(Key key)
{
    // Enter and Space answer an open dialog yes, as its first button (Space
    // only where it is not typed into the dialog's field).
    const bool isConfirming = key == Key::enter || (key == Key::space && _host && !_host->wantsTextInput());
    if (_host && isConfirming && _host->confirm()) return;
    if (_host && _host->hasOverlay()) return;
    KeypadDispatcher::getInstance()->keyPressed(key);
}

void ShellRun::scrollWheel(float notches, Vec2 location)
{
    if (_host && _host->hasOverlay()) return;
    KeypadDispatcher::getInstance()->wheelScrolled(notches, location);
}

void ShellRun::hoverPointer(Vec2 location)
{
    if (_host && _host->hasOverlay()) return;
    TouchDispatcher::getInstance()->pointerMoved(location);
}

// Window events, the script and the end of the run all lead here, and the application may already
// be away. The flag passes on only the first call until enterForeground() clears it, so the
// application sees the two changes strictly in turn.
void ShellRun::enterBackground()
{
    if (_isInBackground || !_application) return;
    _isInBackground = true;
    _application->applicationDidEnterBackground();
}

void ShellRun::enterForeground()
{
    // The focus event of a freshly opened window stops here, since no background call came before
    // it.
    if (!_isInBackground || !_application) return;
    _isInBackground = false;
    _application->applicationWillEnterForeground();
}

void ShellRun::shutDown()
{
    _touches.cancelAll();
    // The scenes leave while the application and every service still stand;
    // then the reverse of the start: input, application, services, devices.
    Director::destroyInstance();
    AssertReporter::getInstance()->setPresenter({});
    _input.reset();
    _gamepad.reset();
    _application.reset();
    AutoreleasePool::current().drain();
    Services::destroy();
    _host = nullptr;
    _window.reset();
    _offscreen.reset();
    if (_hasGamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_hasVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

int Shell::run(int argc, char** argv, const ApplicationFactory& createApplication,
               const AutoPlayerFactory& createPlayer)
{
    ShellOptions options;
    std::string error;
    if (!CommandLine::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "dwell: %s\n%s", error.c_str(), CommandLine::usage("dwell").c_str());
        return 2;
    }
    if (options.showsUsage) {
        std::fputs(CommandLine::usage("dwell").c_str(), stdout);
        return 0;
    }
    if (options.autoplays && !createPlayer) {
        std::fprintf(stderr, "dwell: this program has no player for --autoplay\n");
        return 2;
    }
    auto run = std::make_shared<ShellRun>(std::move(options));
    const ShellOptions& taken = run->options();
    if (taken.autoplays)
        run->setPlayer(createPlayer(taken.autoplaySkill, taken.seed.value_or(0), taken.autoplayTours,
                                    taken.autoplayHands));
    const int startCode = run->start(createApplication);
    if (startCode >= 0) return startCode;
    return FrameLoop::run(run, taken);
}

}  // namespace engine
