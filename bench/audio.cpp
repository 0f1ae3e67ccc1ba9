// Mixing cost of the audio system: sixteen playing sources, and a music track streamed from
// its Ogg file as the game plays it, one second of output each. One iteration renders one
// second of sound, so its time over 10 ms is the share of one core in percent. Goal for the
// sixteen sources: under 20 ms (2 %).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/ContentDirectory.h"
#include "engine/core/Log.h"

namespace {

std::shared_ptr<const engine::AudioClip> tone(int rate, int channels, double seconds, float hz) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const float s = 0.05f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
        for (int c = 0; c < channels; ++c) {
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = s;
        }
    }
    return std::make_shared<const engine::AudioClip>("tone", rate, channels, std::move(samples));
}

/// Mixes one second of output per iteration, in buffers of the device's size.
void mixSecondsWhileTimed(benchmark::State& state, engine::AudioSystem& audio) {
    const int bufferFrames = 1024;
    std::vector<float> buffer(static_cast<std::size_t>(bufferFrames) * 2);
    for (auto _ : state) {
        for (int done = 0; done < audio.sampleRate(); done += bufferFrames) {
            audio.mix(buffer);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
}

void BM_MixSixteenSourcesOneSecond(benchmark::State& state) {
    engine::Log log;
    engine::AudioSystem audio(log);
    // A realistic spread: clips at the output rate and at 44.1 kHz (resampled), mono and
    // stereo, routed through both mixer groups, every one looping so all sixteen play.
    const auto music = audio.mixer().findGroup("Music");
    const auto sfx = audio.mixer().findGroup("SFX");
    audio.mixer().setFloat("MusicVolume", -6.0f);
    std::vector<engine::AudioVoice> sources;
    sources.reserve(16);
    for (int i = 0; i < 16; ++i) {
        auto& source = sources.emplace_back(audio);
        source.setClip(tone(i % 2 == 0 ? 48000 : 44100, 1 + i % 3 / 2, 2.0 + i * 0.1,
                            220.0f + 20.0f * static_cast<float>(i)));
        source.setLoop(true);
        source.setVolume(0.8f);
        source.setOutputGroup(i < 4 ? music : sfx);
        source.play();
    }
    mixSecondsWhileTimed(state, audio);
}
BENCHMARK(BM_MixSixteenSourcesOneSecond)->Unit(benchmark::kMillisecond);

/// The idle game's sound: one 44.1 kHz track decoded as it plays and resampled to the output.
void BM_MixStreamedMusicOneSecond(benchmark::State& state) {
    engine::Log log;
    auto clip = engine::loadAudioClip(engine::contentDirectory() / "music/quiet-room.ogg", log);
    if (clip == nullptr || !clip->isStreamed()) {
        state.SkipWithError("no streamed music track in the content folder");
        return;
    }
    engine::AudioSystem audio(log);
    engine::AudioVoice source(audio);
    source.setClip(clip);
    source.setLoop(true);
    source.play();
    mixSecondsWhileTimed(state, audio);
}
BENCHMARK(BM_MixStreamedMusicOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
