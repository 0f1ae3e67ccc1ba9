// Flush and load times of the preference store, with the file on the real disk (fsync
// included): a store of 1,000 keys of mixed types, and one holding a single 1 MB text.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
using engine::Log;

// A fresh directory for one benchmark, removed afterwards.
class ScratchDirectory {
public:
    // mkdtemp replaces the six X characters in place, which is why it gets the string's writable
    // buffer and why the path is taken from the string afterwards. If it fails, the constructor
    // throws and no destructor runs.
    ScratchDirectory() {
        std::string pattern = std::filesystem::temp_directory_path() / "phonestory-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch directory");
        }
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path file() const { return path_ / KeyValueStore::DefaultFileName; }

private:
    std::filesystem::path path_;
};

// The remainder of i picks the type, giving 334 integers, 333 floats and 333 texts, each under a
// key of its own because i is part of the name.
void fillThousandKeys(KeyValueStore& store) {
    for (int i = 0; i < 1000; ++i) {
        switch (i % 3) {
            case 0:
                store.setInt(fmt::format("savedgame_{}_slot", i), i);
                break;
            case 1:
                store.setFloat(fmt::format("Volume{}", i), static_cast<float>(i) / 7.0f);
                break;
            default:
                store.setString(fmt::format("savedgame_{}_summary", i),
                                fmt::format("Slot {}\nTime: 3/7/2025 2:05:09 PMK14:05:09", i));
        }
    }
}

void fillOneMegabyteText(KeyValueStore& store) {
    std::string text;
    text.reserve(1 << 20);
    while (text.size() < (1 << 20)) {
        // Quotes, a tab and accented letters are mixed in, so the text is more than plain ASCII
        // letters. Each piece takes 57 bytes in UTF-8.
        text += "DialogueEntryRecords_ \"chat\" line with ćžš and a tab\t;";
    }
    // The loop ends after 18,397 pieces, or 1,048,629 bytes. Cutting to 1,048,576 leaves four
    // bytes of the last piece, so no two-byte letter is split.
    text.resize(1 << 20);
    store.setString("savedgame_1_data", text);
}

// The fill function is a template argument, so each registration below gets its own benchmark
// function.
template <void (*Fill)(KeyValueStore&)>
void flush(benchmark::State& state) {
    ScratchDirectory dir;
    Log log;
    KeyValueStore store(dir.file(), log);
    Fill(store);
    for (auto _ : state) {
        if (!store.flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir.file()));
}

template <void (*Fill)(KeyValueStore&)>
void load(benchmark::State& state) {
    ScratchDirectory dir;
    Log log;
    {
        // The inner scope destroys the writing store before the first timed load opens the same
        // file.
        KeyValueStore store(dir.file(), log);
        Fill(store);
        store.flush();
    }
    for (auto _ : state) {
        // Constructing the store does the loading, so each iteration makes a new one; its
        // destruction is timed too.
        KeyValueStore store(dir.file(), log);
        benchmark::DoNotOptimize(store.entries().size());
    }
    // The log is shared by setup and all loads, so an entry from either marks the run as failed.
    if (!log.entries().empty()) {
        state.SkipWithError("load logged an error");
    }
}

BENCHMARK(flush<fillThousandKeys>)->Name("Flush/ThousandKeys")->Unit(benchmark::kMillisecond);
BENCHMARK(flush<fillOneMegabyteText>)->Name("Flush/OneMegabyteText")->Unit(benchmark::kMillisecond);
BENCHMARK(load<fillThousandKeys>)->Name("Load/ThousandKeys")->Unit(benchmark::kMillisecond);
BENCHMARK(load<fillOneMegabyteText>)->Name("Load/OneMegabyteText")->Unit(benchmark::kMillisecond);

}  // namespace
