/*
 * Runs the audio system on SDL's dummy and disk drivers, so that a device thread pulls the mix
 * without sound hardware. A test builds its settings with deviceSettings, opens an AudioSystem
 * that reports to a Log, plays a constant clip through an AudioVoice and watches the playhead. On
 * a device the playhead moves on another thread, so progress is polled with waitFor and checked
 * against bounds. On the virtual backend update() moves it, so exact times can be expected.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

/// Waits up to two seconds of wall time for `done`.
template <typename Done>
bool waitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    // The condition is asked before the deadline, so one that already holds returns true without a
    // sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

AudioSystemSettings deviceSettings(const char* driver) {
    AudioSystemSettings settings;
    settings.backend = AudioBackend::Device;
    settings.deviceDriver = driver;
    settings.deviceBufferFrames = 512;
    return settings;
}

TEST(AudioDevice, DummyDriverPullsTheMixAndMovesThePlayheads) {
    Log log;
    AudioSystem audio(log, deviceSettings("dummy"));
    // Stops here if the device fell back to the virtual backend: without update() calls the waits
    // below could only time out.
    ASSERT_EQ(audio.backend(), AudioBackend::Device)
        << (log.entries().empty() ? "" : log.entries().back().message);
    AudioVoice source(audio);
    source.setClip(test::constantClip(0.5f, 0.05));
    source.play();
    // No update() calls: only the device's thread moves the playhead, and it ends the clip.
    EXPECT_TRUE(waitFor([&] { return source.time() > 0.0; }));
    EXPECT_TRUE(waitFor([&] { return !source.isPlaying(); }));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST(AudioDevice, ADeviceOpenedLaterPlaysOnFromTheVirtualPlayhead) {
    Log log;
    AudioSystemSettings settings = deviceSettings("dummy");
    settings.backend = AudioBackend::Virtual;
    AudioSystem audio(log, settings);
    AudioVoice source(audio);
    source.setClip(test::constantClip(0.5f, 2.0));
    source.play();
    audio.update(0.0);
    audio.update(0.25);
    EXPECT_NEAR(source.time(), 0.25, 1e-6);
    ASSERT_TRUE(audio.openDevice()) << (log.entries().empty() ? "" : log.entries().back().message);
    EXPECT_EQ(audio.backend(), AudioBackend::Device);
    EXPECT_TRUE(audio.openDevice());  // already open
    audio.update(10.0);               // the device moves the playhead now, not the clock
    // Playback resumed at 0.25 a moment ago, so it is still below 1.0; ten clock seconds would
    // have passed the clip's end at 2.0.
    EXPECT_LT(source.time(), 1.0);
    EXPECT_TRUE(waitFor([&] { return source.time() > 0.3; }));
}

TEST(AudioDevice, DiskDriverWritesTheMixedSamples) {
    test::TempDir dir;
    // The variable must be set before the AudioSystem opens the disk driver, which reads its
    // output path from it.
    const auto file = dir.path() / "out.raw";
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        // The block destroys the voice and the AudioSystem before the file is read back.
        Log log;
        AudioSystem audio(log, deviceSettings("disk"));
        ASSERT_EQ(audio.backend(), AudioBackend::Device)
            << (log.entries().empty() ? "" : log.entries().back().message);
        // -6.0206 dB is a gain of 10^(-6.0206 / 20) = 0.5, so the clip's 0.5 reaches the file as
        // 0.25.
        audio.mixer().setFloat("SfxVolume", -6.0206f);
        AudioVoice source(audio);
        source.setClip(test::constantClip(0.5f, 10.0));
        source.setOutputGroup(audio.mixer().findGroup("SFX"));
        source.setLoop(true);
        source.play();
        EXPECT_TRUE(waitFor([&] { return source.time() > 0.05; }));
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
    const auto bytes = test::readFile(file);
    std::vector<float> samples(bytes.size() / sizeof(float));
    // The driver writes raw floats with no header, so the bytes are copied straight into samples.
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    std::size_t quarter = 0;
    for (float s : samples) {
        // Buffers mixed before play() are silent; every other sample is the scaled clip.
        ASSERT_TRUE(s == 0.0f || std::abs(s - 0.25f) < 1e-4f) << s;
        quarter += s != 0.0f;
    }
    EXPECT_GT(quarter, 2000u);
}

TEST(AudioDevice, ADeviceThatCannotOpenFallsBackToTheVirtualBackend) {
    // SDL prefers this variable to the requested driver, so the bad name might never be tried.
    if (std::getenv("SDL_AUDIODRIVER") != nullptr) {
        GTEST_SKIP() << "SDL_AUDIODRIVER overrides the driver asked for";
    }
    Log log;
    AudioSystem audio(log, deviceSettings("no-such-driver"));
    EXPECT_EQ(audio.backend(), AudioBackend::Virtual);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Cannot start audio"));
    AudioVoice source(audio);
    source.setClip(test::constantClip(0.5f, 1.0));
    audio.update(0.0);
    source.play();
    audio.update(0.5);
    // The fallback leaves a working system: the voice plays on the clock that update() feeds.
    EXPECT_NEAR(source.time(), 0.5, 1e-9);
}

}  // namespace
}  // namespace engine
