/*
 * Checks the audio engine through a silent backend, with tests moving time on by calling update,
 * so that lengths, pauses and endings can be tested without waiting for real playback. The fixture
 * writes small sound files into a temporary directory, makes it the sole search path and hands the
 * engine singleton a new backend before each test. One test talks to a silent backend of its own,
 * and one swaps in the mixer backend. The duration test uses no engine and passes generated bytes
 * straight to the header reader.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/AudioEngine.h"
#include "audio/MixerAudioBackend.h"
#include "audio/SilentAudioBackend.h"
#include "audio/SoundDuration.h"
#include "audio/SoundFiles.h"
#include "base/FileUtils.h"
#include "base/LogCapture.h"
#include "base/TempDataDir.h"

using engine::AudioEngine;

namespace {

// The engine and the file search paths are shared by the whole process, so the fixture sets both
// before a test and undoes both after it. Without that, files and effects of one test would show
// up in the next.
class AudioEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        _searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({_data.path()});
        _data.write("tick.wav", soundfiles::wave(0.25));
        _data.write("crowd.ogg", soundfiles::oggVorbis(1.0));
        // This name exists in both formats, which is what lets the resolve test see that ogg is
        // tried before wav.
        _data.write("both.ogg", soundfiles::oggVorbis(2.0));
        _data.write("both.wav", soundfiles::wave(0.5));
        // The name resolves, but the bytes after the WAVE mark form no usable chunk, so this
        // covers a file that is found and cannot be read.
        _data.write("broken.wav", "RIFF....WAVEjunk");
        audio()->setBackend(std::make_unique<engine::SilentAudioBackend>());
    }
    void TearDown() override
    {
        // The engine goes first, while its search path still stands; the temporary directory is a
        // member and outlives both steps.
        AudioEngine::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(_searchPaths);
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }

    TempDataDir _data;
    std::vector<std::string> _searchPaths;
};

TEST_F(AudioEngineTest, ResolvesTheNamedFileThenOggThenWav)
{
    struct Case {
        const char* name;
        const char* file;  // "" when nothing resolves
    } cases[] = {
        {"tick.mp3", "tick.wav"}, {"tick.wav", "tick.wav"}, {"crowd.mp3", "crowd.ogg"},
        {"both.mp3", "both.ogg"}, {"both.wav", "both.wav"}, {"none.mp3", ""},
    };
    for (const Case& test : cases) {
        // A found file comes back as a full path, so the directory is put in front; a name that
        // resolves to nothing gives an empty string.
        std::string expected = *test.file ? _data.path() + test.file : "";
        EXPECT_EQ(audio()->resolvePath(test.name), expected) << test.name;
    }
}

TEST_F(AudioEngineTest, MissingOrUnreadableSoundsDoNotPlayAndAreLoggedOnce)
{
    engine::LogCapture capture;
    // An id of 0 means that nothing was started, so callers can tell failure from a real effect.
    EXPECT_EQ(audio()->playEffect("none.mp3"), 0u);
    EXPECT_EQ(audio()->playEffect("none.mp3"), 0u);
    EXPECT_EQ(audio()->playEffect("broken.wav"), 0u);
    audio()->preloadEffect("none.mp3");
    EXPECT_FALSE(audio()->isEffectPreloaded("none.mp3"));
    // Two plays and one preload asked for the same missing name, and together they may leave just
    // one log entry.
    EXPECT_EQ(capture.countContaining("none.mp3"), 1u);
    EXPECT_TRUE(audio()->getPlayingEffects().empty());
}

TEST_F(AudioEngineTest, OneShotEffectsEndAfterTheirLengthAndLoopsDoNot)
{
    audio()->preloadEffect("tick.mp3");
    EXPECT_TRUE(audio()->isEffectPreloaded("tick.mp3"));
    AudioEngine::EffectId tick = audio()->playEffect("tick.mp3");
    AudioEngine::EffectId loop = audio()->playEffect("crowd.mp3", true);
    ASSERT_NE(tick, 0u);
    EXPECT_GT(loop, tick);
    EXPECT_TRUE(audio()->isEffectLooping(loop));
    EXPECT_FALSE(audio()->isEffectLooping(tick));

    // The tick lasts 0.25 s: it still plays at 0.2 s and is over at 0.3 s. The looping file lasts
    // 1 s, so the 30 s step that follows runs far past its end.
    audio()->update(0.2f);
    EXPECT_TRUE(audio()->isEffectPlaying(tick));
    audio()->update(0.1f);
    EXPECT_FALSE(audio()->isEffectPlaying(tick));
    audio()->update(30);
    EXPECT_TRUE(audio()->isEffectPlaying(loop));

    audio()->stopEffect(loop);
    EXPECT_FALSE(audio()->isEffectPlaying(loop));
    EXPECT_GT(audio()->playEffect("tick.mp3"), loop) << "ids are never reused";
}

// Uses the backend without the engine, so ids are chosen here, paths are given in full and the
// engine's limit on effects plays no part.
TEST_F(AudioEngineTest, SilentEffectsThatEndedGiveTheirVoicesBack)
{
    engine::SilentAudioBackend backend;
    const std::string tick = _data.path() + "tick.wav";
    for (engine::AudioBackend::EffectId id = 1; id <= 100; ++id) ASSERT_TRUE(backend.playEffect(id, tick, false));
    ASSERT_TRUE(backend.playEffect(101, _data.path() + "crowd.ogg", true));
    ASSERT_TRUE(backend.playEffect(102, tick, false));
    backend.pauseEffect(102);
    // 0.3 s is past the tick's 0.25 s, so the 100 running one-shots end. Effect 102 is the same
    // tick but paused, so its time must not count.
    backend.update(0.3f);
    EXPECT_EQ(backend.getVoiceCount(), 2u);  // the loop and the paused one
    EXPECT_TRUE(backend.hasEffectEnded(1));
    EXPECT_FALSE(backend.hasEffectEnded(101));
    EXPECT_FALSE(backend.hasEffectEnded(102));
}

TEST_F(AudioEngineTest, PausingAllEffectsHoldsThemUntilResumed)
{
    AudioEngine::EffectId tick = audio()->playEffect("tick.mp3");
    AudioEngine::EffectId loop = audio()->playEffect("crowd.mp3", true);
    audio()->update(0.1f);
    audio()->pauseAllEffects();
    EXPECT_TRUE(audio()->isEffectPaused(tick));
    EXPECT_TRUE(audio()->isEffectPaused(loop));

    // Far longer than the tick, so an effect whose clock ran on while paused would be gone here.
    audio()->update(10);
    ASSERT_EQ(audio()->getPlayingEffects().size(), 2u) << "paused effects keep their place";
    AudioEngine::EffectId later = audio()->playEffect("tick.mp3");
    EXPECT_FALSE(audio()->isEffectPaused(later)) << "effects started while paused play";

    audio()->resumeAllEffects();
    EXPECT_FALSE(audio()->isEffectPaused(tick));
    // The tick had played 0.1 s before the pause, so 0.2 s more brings it to 0.3 s, past its end.
    // Had resuming started it afresh, it would still be playing at 0.2 s.
    audio()->update(0.2f);
    EXPECT_FALSE(audio()->isEffectPlaying(tick)) << "the rest of the tick played after resuming";
    EXPECT_TRUE(audio()->isEffectPlaying(loop));

    audio()->stopAllEffects();
    EXPECT_TRUE(audio()->getPlayingEffects().empty());
}

TEST_F(AudioEngineTest, TooManyEffectsStopTheOldestOneShot)
{
    AudioEngine::EffectId loop = audio()->playEffect("crowd.mp3", true);
    AudioEngine::EffectId first = audio()->playEffect("tick.mp3");
    // The loop and the first tick already count as two, so starting at 2 fills the engine to
    // exactly maxEffects. The next effect is the one that forces another out; the loop is older
    // than the first tick but is spared.
    for (std::size_t i = 2; i < AudioEngine::maxEffects; ++i) audio()->playEffect("tick.mp3");
    AudioEngine::EffectId last = audio()->playEffect("tick.mp3");

    EXPECT_EQ(audio()->getPlayingEffects().size(), AudioEngine::maxEffects);
    EXPECT_TRUE(audio()->isEffectPlaying(loop));
    EXPECT_FALSE(audio()->isEffectPlaying(first));
    EXPECT_TRUE(audio()->isEffectPlaying(last));
}

TEST_F(AudioEngineTest, VolumesAreClampedBetweenSilentAndFull)
{
    struct Case {
        float given;
        float kept;
    } cases[] = {{0.5f, 0.5f}, {1.5f, 1}, {-1, 0}, {0, 0}, {1, 1}};
    for (const Case& test : cases) {
        audio()->setEffectsVolume(test.given);
        audio()->setMusicVolume(test.given);
        EXPECT_EQ(audio()->getEffectsVolume(), test.kept);
        EXPECT_EQ(audio()->getMusicVolume(), test.kept);
    }
}

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndEnds)
{
    audio()->playMusic("crowd.mp3", false);
    EXPECT_TRUE(audio()->isMusicPlaying());
    // The name is kept as it was asked for, not as the crowd.ogg it resolves to.
    EXPECT_EQ(audio()->getMusicName(), "crowd.mp3");
    EXPECT_FALSE(audio()->isMusicLooping());

    audio()->update(0.5f);
    audio()->pauseMusic();
    audio()->update(10);
    EXPECT_TRUE(audio()->isMusicPlaying());
    EXPECT_TRUE(audio()->isMusicPaused());
    audio()->resumeMusic();
    // 0.5 s before the pause and 0.6 s after it make 1.1 s, past the 1 s length; the 10 s spent
    // paused do not count.
    audio()->update(0.6f);
    EXPECT_FALSE(audio()->isMusicPlaying());
    EXPECT_EQ(audio()->getMusicName(), "");

    audio()->playMusic("crowd.mp3");
    audio()->update(60);
    EXPECT_TRUE(audio()->isMusicPlaying()) << "music loops unless told otherwise";
    audio()->stopMusic();
    EXPECT_FALSE(audio()->isMusicPlaying());
}

TEST(SoundDurationTest, ReadsTheLengthFromTheHeaders)
{
    std::string cutWave = soundfiles::wave(1.0);
    // The header still claims 16000 data bytes, but 8022 of the 16044 bytes in the file remain.
    // Less the 44 header bytes that is 7978, or about 0.499 s at 16000 bytes per second, so the
    // length must follow the data present.
    cutWave.resize(cutWave.size() / 2);
    struct Case {
        const char* what;
        std::string data;
        double seconds;  // negative: unreadable
    } cases[] = {
        {"wave", soundfiles::wave(0.25), 0.25},
        {"truncated wave", cutWave, (cutWave.size() - 44) / 16000.0},
        {"ogg vorbis", soundfiles::oggVorbis(1.5), 1.5},
        {"ogg opus", soundfiles::oggOpus(2.0), 2.0},
        {"empty", "", -1},
        {"not a sound", "ID3\x03junkjunkjunkjunkjunkjunkjunkjunk", -1},
        {"wave without format", std::string("RIFF\x04\0\0\0WAVEdata\x04\0\0\0abcd", 24), -1},
    };
    for (const Case& test : cases) {
        double seconds = engine::SoundDuration::readFromData(test.data);
        if (test.seconds < 0) {
            EXPECT_LT(seconds, 0) << test.what;
        } else {
            // The tolerance is tight enough to catch an Opus pre-skip left in: 312 samples at
            // 48000 per second are 0.0065 s.
            EXPECT_NEAR(seconds, test.seconds, 1e-3) << test.what;
        }
    }
}

// SDL's dummy audio driver (set for every test) stands in for a sound card.
TEST_F(AudioEngineTest, MixerBackendPlaysOnTheDummyDevice)
{
    std::unique_ptr<engine::AudioBackend> mixer(engine::MixerAudioBackend::create());
    if (!mixer) GTEST_SKIP() << "no audio device, not even the dummy one";
    audio()->setBackend(std::move(mixer));
    EXPECT_STREQ(audio()->getBackendName(), "mixer");

    // Both sounds here loop, so the checks do not depend on how much real time passes. The tick is
    // used because it holds real samples, while the generated ogg files have no audio to decode.
    AudioEngine::EffectId loop = audio()->playEffect("tick.mp3", true);
    ASSERT_NE(loop, 0u);
    audio()->pauseAllEffects();
    EXPECT_TRUE(audio()->isEffectPaused(loop));
    audio()->resumeAllEffects();
    EXPECT_TRUE(audio()->isEffectPlaying(loop));
    audio()->playMusic("tick.mp3");
    EXPECT_TRUE(audio()->isMusicPlaying());
    audio()->stopEffect(loop);
    EXPECT_FALSE(audio()->isEffectPlaying(loop));
    audio()->stopMusic();
    EXPECT_FALSE(audio()->isMusicPlaying());
}

}  // namespace
