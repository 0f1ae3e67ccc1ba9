/*
 * Steps a simulated engine frame by frame and checks when MusicManager changes tracks, fades the
 * volume and reacts to focus. build() seeds the random source, makes the scene and runs one frame,
 * in which the manager starts and begins a fade-down with no clip set yet; the first clip arrives
 * about half a second later. Tests that need a playing track call untilNextClip() to reach that
 * cut and measure from there. A track's routine then waits for the clip's length plus about two
 * seconds before the next cut.
 */
#include "Scripts/AudioScripts/MusicManager.h"

#include <map>

#include "GameFixture.h"

namespace {

using gametest::GameFixture;

// At 1000 samples a second, 1.5 seconds become 1500 samples, so length() equals the time asked
// for.
std::shared_ptr<const engine::AudioClip> tone(const std::string& name, double seconds) {
    return std::make_shared<engine::AudioClip>(
        name, 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f));
}

struct MusicScene {
    std::vector<std::string> playlist = {"A", "B", "C"};
    bool shuffle = false;
    std::uint32_t seed = 1;
};

class MusicManagerTest : public GameFixture {
protected:
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips = {
        {"A", tone("A", 1.0)}, {"B", tone("B", 2.0)}, {"C", tone("C", 1.5)}};
    engine::Ref<engine::AudioSource> source;
    engine::Ref<MusicManager> music;

    /// Makes a music object in a scene of `name`; the manager starts at the next frame.
    engine::Ref<MusicManager> addMusic(engine::Engine& e, const MusicScene& setup) {
        auto& object = e.createObject("Music");
        auto& src = object.addComponent<engine::AudioSource>();
        // Looping is switched on here so that a test can see the manager switch it off.
        src.setLoop(true);
        auto& library = object.addComponent<MusicLibrary>();
        // The library holds A, B and C whatever the playlist says, so another name in a playlist
        // has no clip.
        for (const auto& [name, clip] : clips) {
            library.tracks.push_back({name, clip});
        }
        auto& manager = object.addComponent<MusicManager>();
        manager.musicLibrary = library;
        manager.musicSource = src;
        manager.playlist = setup.playlist;
        manager.shuffleEnabled = setup.shuffle;
        // Outside the range of the playlists used here, so a start that kept it would be noticed.
        manager.currentTrackIndex = 99;
        return manager;
    }

    void build(const MusicScene& setup = {}) {
        engine.random().setSeed(setup.seed);
        scene("Home", [&](engine::Engine& e) {
            music = addMusic(e, setup);
            source = music->musicSource;
        });
        frame();
    }

    std::string playing() const { return source->clip() ? source->clip()->name() : ""; }

    /// Steps frames until the source's clip changes; the seconds that took, or -1.
    double untilNextClip(double limit = 10.0) {
        const auto before = source->clip();
        for (double t = 0; t < limit; t += 1.0 / 60.0) {
            frame();
            if (source->clip() != before) {
                return t + 1.0 / 60.0;
            }
        }
        return -1.0;
    }

    /// The names played from now on, as clips change, over `seconds`.
    std::vector<std::string> sequence(double seconds) {
        std::vector<std::string> out;
        if (source->clip()) {
            out.push_back(playing());
        }
        auto last = source->clip();
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            frame();
            if (source->clip() != last && source->clip()) {
                out.push_back(playing());
            }
            // Also updated to null, so a clip that comes back after a gap is counted again.
            last = source->clip();
        }
        return out;
    }

    int infos(std::string_view text) { return countOf(engine::LogLevel::Info, text); }
    int warnings(std::string_view text) { return countOf(engine::LogLevel::Warning, text); }
    int countOf(engine::LogLevel level, std::string_view text) {
        int n = 0;
        for (const auto& entry : log().entries()) {
            n += entry.level == level && entry.message.find(text) != std::string::npos;
        }
        return n;
    }
    void loseFocus() {
        engine.setFocus(false);
        frame();
    }
    void regainFocus() {
        engine.setFocus(true);
        frame();
    }

    static constexpr std::string_view Unpaused = "[Music] Unpaused due to focus regained.";
    static constexpr std::string_view Skipping =
        "[Music] Focus regained but track already ended while paused → skipping to next.";
};

TEST_F(MusicManagerTest, StartsARandomTrackWithAFadeDownCutAndFadeIn) {
    build();
    ASSERT_GE(music->currentTrackIndex, 0);
    ASSERT_LT(music->currentTrackIndex, 3) << "the scene's index is replaced";
    EXPECT_TRUE(music->hasStarted);
    const std::string first = music->playlist[static_cast<std::size_t>(music->currentTrackIndex)];
    EXPECT_EQ(music->currentTrack, first);
    EXPECT_LT(source->volume(), 1.0f) << "the fade-down's first pass runs at once";
    EXPECT_GT(source->volume(), 0.9f);

    run(0.45);
    EXPECT_EQ(source->clip(), nullptr) << "still fading down";
    EXPECT_NEAR(source->volume(), 0.4f, 0.02f);
    // The frame in build(), 0.45 seconds and about 0.1 more put the cut near 0.57 seconds after
    // the start.
    const double cut = untilNextClip();
    EXPECT_NEAR(cut, 0.1, 0.06);
    EXPECT_EQ(playing(), first);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop());
    EXPECT_LT(source->volume(), 0.05f) << "the fade-in starts from 0";
    // Smoothstep at one half is 3 * 0.25 - 2 * 0.125 = 0.5; the next 0.55 seconds pass the end of
    // the one-second fade.
    run(0.5);
    EXPECT_NEAR(source->volume(), 0.5f, 0.05f) << "smoothstep is halfway at half the time";
    run(0.55);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(MusicManagerTest, WithoutShuffleEachTrackPlaysOnceThenTheNextInPlaylistOrder) {
    build();
    untilNextClip();
    const int first = music->currentTrackIndex;
    for (int step = 1; step <= 4; ++step) {
        const std::string name = playing();
        const double length = clips[name]->length();
        // For A this runs to 1.9 seconds after the cut, and the remaining wait of about 1.1 brings
        // the total to the expected 3.0. Four steps take the index past the end of the list, for
        // example 2, 0, 1, 2, 0.
        run(length + 0.9);
        EXPECT_EQ(playing(), name) << "the clip has ended but the routine still waits";
        EXPECT_FALSE(source->isPlaying());
        const double rest = untilNextClip();
        EXPECT_NEAR(length + 0.9 + rest, length + 2.0, 0.1) << name;
        EXPECT_EQ(music->currentTrackIndex, (first + step) % 3);
        EXPECT_EQ(playing(), music->playlist[static_cast<std::size_t>(music->currentTrackIndex)]);
    }
}

struct ShuffleCase {
    std::vector<std::string> playlist;
    std::uint32_t seed;
};

class MusicShuffleTest : public MusicManagerTest,
                         public ::testing::WithParamInterface<ShuffleCase> {};

TEST_P(MusicShuffleTest, NeverRepeatsTheTrackJustPlayed) {
    const auto& c = GetParam();
    build({c.playlist, true, c.seed});
    const int first = music->currentTrackIndex;
    std::vector<int> indices;
    std::vector<std::string> names;
    auto last = source->clip();
    // With about two seconds of wait on top of the longest clip's 2.0, a track takes up to about 4
    // seconds, so a minute gives more than the 12 changes asked for.
    for (double t = 0; t < 60.0; t += 1.0 / 60.0) {
        frame();
        // A gap without a clip would be recorded as an empty name and fail the comparison with the
        // playlist, so this also shows that one track replaces another directly.
        if (source->clip() != last) {
            last = source->clip();
            indices.push_back(music->currentTrackIndex);
            names.push_back(playing());
        }
    }
    ASSERT_GE(names.size(), 12u);
    EXPECT_EQ(indices.front(), first) << "the random first track plays first";
    for (std::size_t i = 1; i < indices.size(); ++i) {
        EXPECT_NE(indices[i], indices[i - 1]) << "pick " << i;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], c.playlist[static_cast<std::size_t>(indices[i])]);
    }
    if (c.playlist.size() == 2) {
        for (std::size_t i = 2; i < indices.size(); ++i) {
            EXPECT_EQ(indices[i], indices[i - 2]) << "two tracks alternate";
        }
    }
}

// The last case lists the names in another order than the library, so an index applied to the
// wrong table would give the wrong name.
INSTANTIATE_TEST_SUITE_P(Playlists, MusicShuffleTest,
                         ::testing::Values(ShuffleCase{{"A", "B", "C"}, 3},
                                           ShuffleCase{{"A", "B", "C"}, 8},
                                           ShuffleCase{{"A", "B"}, 5},
                                           ShuffleCase{{"C", "A", "B"}, 21}));

TEST_F(MusicManagerTest, APlaylistOfOneNamePlaysOnceAndStaysSilent) {
    build({{"A"}, true});
    const auto seen = sequence(8.0);
    EXPECT_EQ(seen, std::vector<std::string>{"A"});
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(music->currentTrackRoutine.empty());
    // The check finds a silent source and asks for the next track, which is again A; a request for
    // the name already current is ignored.
    music->checkMusic();
    EXPECT_EQ(infos("[Music] Stopped music detected"), 1) << "the ended track is noticed";
    EXPECT_FALSE(source->isPlaying()) << "and the forced next track is the same name";
    for (int i = 1; i <= 2; ++i) {
        loseFocus();
        regainFocus();
        EXPECT_EQ(infos(Unpaused), i);
        EXPECT_EQ(warnings(Skipping), i) << "asks again, without effect";
        run(3.0);
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(MusicManagerTest, FocusLossPausesAndTheRoutineKeepsItsPlannedTime) {
    build({{"B", "C"}, false, 1});
    untilNextClip();
    const auto clip = source->clip();
    const double length = clip->length();
    run(0.2);
    loseFocus();
    EXPECT_TRUE(music->isMusicPaused);
    EXPECT_FALSE(source->isPlaying());
    const double heldAt = source->time();
    // Still inside the planned wait: for B, 0.2 and 3.0 seconds of about 4 have passed, so the
    // resumed clip gets to play only until about 1.0 of its 2.0 seconds.
    run(length + 1.0);
    EXPECT_DOUBLE_EQ(source->time(), heldAt) << "the playhead holds while paused";
    regainFocus();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(music->isMusicPaused);
    EXPECT_EQ(infos(Unpaused), 1);
    EXPECT_EQ(warnings(Skipping), 0) << "the track had not ended";
    EXPECT_NEAR(source->time(), heldAt, 0.05) << "it resumes where it was paused";

    // The wait was planned from the track's start, so the next track cuts in long before
    // the resumed clip reaches its end.
    double timeBeforeCut = 0;
    // Stopping is a second way out, so a clip that plays to its end leaves the loop and fails the
    // check below.
    while (source->clip() == clip && source->isPlaying()) {
        timeBeforeCut = source->time();
        frame();
    }
    EXPECT_NE(source->clip(), clip);
    EXPECT_LT(timeBeforeCut, length - 0.5);
}

TEST_F(MusicManagerTest, ATrackEndingWhileUnfocusedWaitsForTheFocusToComeBack) {
    build({{"A", "C"}, false, 1});
    untilNextClip();
    const std::string first = playing();
    run(0.5);
    loseFocus();
    // Half a second and length plus 3.0 go past the planned length plus 2, so the routine reaches
    // its end while focus is away and starts nothing.
    run(clips[first]->length() + 3.0);
    EXPECT_TRUE(music->currentTrackRoutine.empty()) << "the routine ended without a next track";
    EXPECT_EQ(playing(), first);
    regainFocus();
    EXPECT_EQ(infos(Unpaused), 1);
    EXPECT_EQ(warnings(Skipping), 1);
    // Regaining focus starts a new routine; the result of untilNextClip() must be positive, since
    // -1 would mean that no clip came in time.
    EXPECT_TRUE(music->currentTrackRoutine.running());
    EXPECT_GT(untilNextClip(1.0), 0.0) << "the next track comes after its fade-down";
    EXPECT_NE(playing(), first);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicManagerTest, StopMusicFadesOutClearsTheClipAndEndsTheRoutineQuietly) {
    build({{"B", "C"}, false});
    untilNextClip();
    const std::string first = playing();
    // Past the one-second fade-in, so the stop fades from full volume; 0.25 seconds is halfway and
    // 0.6 is beyond its end.
    run(1.2);
    music->StopMusic(0.5f);
    run(0.25);
    EXPECT_GT(source->volume(), 0.0f);
    EXPECT_LT(source->volume(), 1.0f);
    run(0.35);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);
    // StopMusic() keeps the name, which is why asking for the same track again below has no
    // effect.
    EXPECT_EQ(music->currentTrack, first);

    run(4.0);
    EXPECT_TRUE(music->currentTrackRoutine.empty()) << "the wait ended";
    EXPECT_EQ(source->clip(), nullptr) << "no next track";
    music->PlayMusic(first, 1.0f);
    run(1.0);
    EXPECT_EQ(source->clip(), nullptr) << "the same name stays without effect";
    const std::string other = first == "B" ? "C" : "B";
    music->PlayMusic(other, 1.0f);
    run(1.0);
    EXPECT_EQ(playing(), other);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicManagerTest, APlayRequestDuringTheFadeInRaisesTheVolumeTowardTheStepBeforeTheCut) {
    build({{"A", "B", "C"}, false});
    untilNextClip();
    const auto first = source->clip();
    // A fifth into the fade-in, smoothstep gives 3 * 0.04 - 2 * 0.008, about 0.1.
    run(0.2);
    const float low = source->volume();
    ASSERT_LT(low, 0.3f);
    const std::string other = playing() == "A" ? "C" : "A";
    // The fade-down heads for a level of its own, not for silence, so from about 0.1 it pulls the
    // volume up, to no more than the 0.4 seen before the cut in the start test.
    music->PlayMusic(other, 0.0f);
    run(0.3);
    EXPECT_EQ(source->clip(), first) << "the old track plays on during the fade-down";
    EXPECT_GT(source->volume(), low);
    EXPECT_LE(source->volume(), 0.4f);
    untilNextClip(0.4);
    EXPECT_EQ(playing(), other);
}

TEST_F(MusicManagerTest, ReplayingTheCurrentTrackChangesNothingAudibleButRecordsTheIndex) {
    build({{"A", "B", "C"}, true});
    untilNextClip();
    run(0.4);
    const double at = source->time();
    const auto routine = music->currentTrackRoutine;
    // Pretend the shuffle order last dealt another index: the replay reports this one again.
    music->scheduler->SetLastPlayed((music->currentTrackIndex + 1) % 3);
    music->PlayCurrentTrack();
    EXPECT_EQ(music->scheduler->lastPlayed(), music->currentTrackIndex);
    EXPECT_TRUE(music->currentTrackRoutine == routine);
    music->checkMusic();
    EXPECT_FALSE(log().contains("Stopped music")) << "a running track is left alone";
    const auto clip = source->clip();
    frame();
    EXPECT_EQ(source->clip(), clip);
    EXPECT_GT(source->time(), at) << "not restarted";
}

TEST_F(MusicManagerTest, FadeToVolumeSetsTheVolumeOfEveryLaterTrack) {
    build({{"A", "C"}, false});
    untilNextClip();
    run(1.2);
    music->FadeToVolume(0.5f, 1.0f);
    // Halfway, then past the end at 1.1 seconds. Later fade-ins stop at the new volume instead of
    // 1, which the 1.2 seconds after each cut leave time for.
    run(0.5);
    EXPECT_GT(source->volume(), 0.5f);
    EXPECT_LT(source->volume(), 1.0f);
    run(0.6);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    for (int track = 0; track < 2; ++track) {
        untilNextClip();
        run(1.2);
        EXPECT_FLOAT_EQ(source->volume(), 0.5f) << "track " << track;
    }
}

TEST_F(MusicManagerTest, FadesOfNoLengthJumpToTheirEnd) {
    build({{"B"}, false});
    untilNextClip();
    run(1.2);
    for (float duration : {0.0f, -1.0f}) {
        music->FadeToVolume(0.3f, duration);
        frame();
        EXPECT_FLOAT_EQ(source->volume(), 0.3f) << duration;
        // A volume set by hand that survives a frame shows that no fade is still writing to the
        // source.
        source->setVolume(0.9f);
        frame();
        EXPECT_FLOAT_EQ(source->volume(), 0.9f) << "the fade is over: " << duration;
    }
    music->StopMusic(-2.0f);
    run(0.1);
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
}

TEST_F(MusicManagerTest, ASecondManagerFromASceneLoadGoesAwayAndTheMusicPlaysOn) {
    build({{"B", "C"}, false});
    untilNextClip();
    run(0.5);
    const auto clip = source->clip();
    engine::Ref<MusicManager> second;
    // The new scene brings its own complete music object, while the first one outlives the load
    // and stays the instance.
    engine.registerScene("Gallery", [&](engine::Engine& e) { second = addMusic(e, {}); });
    engine.loadScene("Gallery");
    ASSERT_TRUE(second);
    EXPECT_TRUE(MusicManager::Instance() == music);
    const double at = source->time();
    frame();
    EXPECT_FALSE(second) << "destroyed at the end of its first frame, without starting";
    EXPECT_TRUE(music);
    EXPECT_EQ(source->clip(), clip);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(source->time(), at);
    EXPECT_TRUE(MusicManager::Instance() == music);
}

TEST_F(MusicManagerTest, AnEmptyPlaylistPlaysNothingAndSkipsSafely) {
    build({{}, true});
    EXPECT_EQ(music->currentTrackIndex, 0);
    EXPECT_TRUE(music->currentTrackRoutine.empty());
    music->SkipToNextTrack();
    // The skip is tried with both ways of choosing the next index, shuffled and in order, since an
    // empty list has no valid index for either.
    music->shuffleEnabled = false;
    music->SkipToNextTrack();
    loseFocus();
    regainFocus();
    run(2.0);
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_TRUE(music->currentTrackRoutine.empty());
    EXPECT_EQ(infos(Unpaused), 1);
    EXPECT_EQ(warnings(Skipping), 0);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

TEST_F(MusicManagerTest, ANameMissingFromTheLibraryLeavesTheMusicSilentUntilTheNextRequest) {
    build({{"A", "Missing"}, false});
    untilNextClip();
    // The first track is random. If it is A, the next cut clears the clip for the missing name; if
    // the missing name came first, the call above has already waited out its ten seconds without a
    // clip.
    if (playing() == "A") {
        untilNextClip();
    }
    EXPECT_EQ(music->currentTrack, "Missing");
    run(1.2);
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 1.0f) << "the fade-in still runs";
    run(5.0);
    EXPECT_EQ(source->clip(), nullptr) << "no wait and no next track";
    music->SkipToNextTrack();
    run(0.7);
    EXPECT_EQ(playing(), "A");
    EXPECT_EQ(log().count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log().count(engine::LogLevel::Error), 0u);
}

TEST_F(MusicManagerTest, AMissingLibraryIsANullReference) {
    engine.random().setSeed(1);
    // Built by hand because the library reference has to be gone before the first frame starts the
    // manager.
    scene("Home", [&](engine::Engine& e) {
        music = addMusic(e, {});
        music->musicLibrary = nullptr;
        source = music->musicSource;
    });
    frame();
    EXPECT_TRUE(log().contains(engine::LogLevel::Error, "NullReferenceError"));
    EXPECT_EQ(source->clip(), nullptr);
}

}  // namespace
