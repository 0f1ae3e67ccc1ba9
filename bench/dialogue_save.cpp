// Saving and loading one slot of a large game: 10,000 story variables and 100 chat histories
// of 200 entries each. A save is measured from the frame that takes it (game data, store,
// flush of the preference file); a load from the slot's text to the applied variables.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/dialogue/ChatHistory.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/SaveSystem.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr int VariableCount = 10'000;
constexpr int ChatCount = 100;
constexpr int EntriesPerChat = 200;

// A store in a directory of its own, removed afterwards.
struct TempStore {
    // The directory member is declared before the store and so is initialised first. The comma
    // expression then creates it on disk before the store receives its file path. The random
    // suffix keeps two runs from sharing a preference file.
    TempStore(engine::Log& log)
        : directory(std::filesystem::temp_directory_path() /
                    fmt::format("phonestory-bench-{}", std::random_device{}())),
          store((std::filesystem::create_directories(directory), directory / "preferences.json"),
                log) {}
    ~TempStore() {
        std::error_code ignored;
        // The error_code overload reports a failed removal through its argument, so the destructor
        // does not throw.
        std::filesystem::remove_all(directory, ignored);
    }
    std::filesystem::path directory;
    engine::KeyValueStore store;
};

// Member order is also construction order: the manager needs the engine, the temporary store needs
// the engine's log, and the save system needs both the engine and the store. Moving a member below
// one that uses it breaks the setup.
struct LargeGame {
    LargeGame()
        : manager(engine.createObject("Dialogue Manager").addComponent<engine::DialogueManager>()),
          temp(engine.log()),
          saves(engine::SaveSystem::install(engine, temp.store)) {
        engine.log().setCapture(false);
        engine::StoryDatabase story;
        for (int i = 0; i < VariableCount; ++i) {
            engine::VariableDefinition definition;
            // Gives 100 pages of 100 posts: variable 1234 becomes MF.Page12.Post34, so names are
            // unique.
            definition.name = fmt::format("MF.Page{}.Post{}", i / 100, i % 100);
            switch (i % 3) {
                case 0:
                    definition.type = engine::VariableType::Boolean;
                    // This case sees multiples of 3, whose parity alternates: 0 is true, 3 is
                    // false, 6 is true.
                    definition.initialValue = i % 2 == 0;
                    break;
                case 1:
                    definition.type = engine::VariableType::Number;
                    // Dividing by 7 gives many values long fractions, such as 0.142857... for 1,
                    // so number formatting has real work to do.
                    definition.initialValue = static_cast<double>(i) / 7.0;
                    break;
                default:
                    definition.type = engine::VariableType::Text;
                    definition.initialValue = fmt::format("Stage {} of the story", i);
            }
            story.variables.push_back(std::move(definition));
        }
        manager.setDatabase(std::move(story));
        for (int chat = 0; chat < ChatCount; ++chat) {
            engine::ChatHistory history;
            const std::string title = fmt::format("Contact {}", chat);
            for (int entry = 0; entry < EntriesPerChat; ++entry) {
                // Entry ids climb in steps of three, from 1 for the first record to 598 for the
                // last of 200.
                history.records.push_back({title, entry * 3 + 1});
            }
            manager.variables().setText("DialogueEntryRecords_" + title, history.toText());
        }
    }

    engine::Engine engine;
    engine::DialogueManager& manager;
    TempStore temp;
    engine::SaveSystem& saves;
};

void BM_SaveSlot(benchmark::State& state) {
    LargeGame game;
    for (auto _ : state) {
        game.saves.saveToSlot(1);
        game.engine.step(0.016);  // the save is taken at this frame's input step
    }
    if (!game.saves.hasSavedGameInSlot(1)) {
        state.SkipWithError("the slot was not saved");
    }
    state.counters["slot bytes"] =
        static_cast<double>(game.temp.store.getString(engine::SaveSystem::slotKey(1)).size());
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

// Calls the two steps directly, with neither an engine frame nor an explicit flush, for comparison
// with BM_SaveSlot.
void BM_SaveSlotWithoutFlush(benchmark::State& state) {
    LargeGame game;
    for (auto _ : state) {
        std::string data = game.saves.gameData();
        game.temp.store.setString(engine::SaveSystem::slotKey(1), data);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_SaveSlotWithoutFlush)->Unit(benchmark::kMillisecond);

void BM_LoadSlot(benchmark::State& state) {
    LargeGame game;
    // The slot must hold a save before the loop starts, and the request is carried out by the
    // following step.
    game.saves.saveToSlot(1);
    game.engine.step(0.016);
    bool loaded = true;
    for (auto _ : state) {
        // The load stands left of && so that it runs in each iteration; the other way round, one
        // failure would skip the loads after it.
        loaded = game.saves.loadFromSlot(1) && loaded;
    }
    // Chat 7 stands for all histories: its text must be present as well as each load reporting
    // success.
    if (!loaded || game.manager.variables().getText("DialogueEntryRecords_Contact 7").empty()) {
        state.SkipWithError("the slot did not load");
    }
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMillisecond);

}  // namespace
