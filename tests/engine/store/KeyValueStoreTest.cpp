/*
 * Exercises a store that keeps typed values in memory, reads its file on construction and writes
 * it when flush is called. The fixture gives each test a fresh directory and log, so directory
 * listings and log counts can be compared exactly. Persistence is checked by opening another
 * KeyValueStore on the same path, which sees what the last successful flush left there. Other
 * tests start from damaged, hand-written or unreachable files and check values, directory and log
 * together.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>

#include <fmt/core.h>

#include "TempDirectory.h"

namespace engine {
namespace {

using testing_support::readFile;
using testing_support::TempDirectory;
using testing_support::writeFile;

class KeyValueStoreTest : public testing::Test {
protected:
    std::filesystem::path file() const { return dir.path() / KeyValueStore::DefaultFileName; }

    TempDirectory dir;
    Log log;
};

// Boundary values for an exact float round trip. 16777217 is 2^24 + 1, which a float can't hold,
// so the literal is already 16777216 when it is stored. NaN needs a different comparison, so fill
// and expectFilled handle it under its own key.
const float Floats[] = {0.0f,
                        -0.0f,
                        0.1f,
                        0.2f,
                        1.7f,
                        1.0f / 3.0f,
                        -123.456f,
                        16777217.0f,
                        std::numeric_limits<float>::denorm_min(),
                        std::numeric_limits<float>::min(),
                        std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::lowest(),
                        std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()};

const int Ints[] = {0, 1, -1, 30, 240, INT_MAX, INT_MIN};

// The explicit length 10 keeps the embedded zero byte and the text after it (3 + 1 + 6
// characters). Built from the bare literal, the string would end at "nul".
const std::string Texts[] = {"", "Slot 1\nTime: 3/7/2025 2:05:09 PMK14:05:09",
                             "quotes \" and \\ backslash\t", "ćčžšđ Ђорђе 日本語 🙂",
                             std::string("nul\0inside", 10)};

// Keys are a type letter plus the array index: f0 to f13, i0 to i6 and s0 to s4. expectFilled
// rebuilds them by walking the arrays in the same order, so the two functions must change
// together.
void fill(KeyValueStore& store) {
    int n = 0;
    for (float f : Floats) {
        store.setFloat(fmt::format("f{}", n++), f);
    }
    n = 0;
    for (int i : Ints) {
        store.setInt(fmt::format("i{}", n++), i);
    }
    n = 0;
    for (const auto& s : Texts) {
        store.setString(fmt::format("s{}", n++), s);
    }
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
}

void expectFilled(const KeyValueStore& store) {
    int n = 0;
    for (float f : Floats) {
        // The defaults passed in this function differ from the stored values, so a lost key fails
        // instead of matching by chance.
        const float back = store.getFloat(fmt::format("f{}", n++), 42.0f);
        // Compares bits because -0.0f == 0.0f is true and a lost sign would go unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << f;
    }
    n = 0;
    for (int i : Ints) {
        EXPECT_EQ(store.getInt(fmt::format("i{}", n++), 42), i);
    }
    n = 0;
    for (const auto& s : Texts) {
        EXPECT_EQ(store.getString(fmt::format("s{}", n++), "default"), s);
    }
    EXPECT_TRUE(std::isnan(store.getFloat("nan", 0.0f)));
}

TEST_F(KeyValueStoreTest, TypedValuesRoundTripInMemoryAndThroughTheFile) {
    {
        KeyValueStore store(file(), log);
        fill(store);
        expectFilled(store);
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore reloaded(file(), log);  // as the next run of the game would
    expectFilled(reloaded);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(KeyValueStoreTest, MissingKeysAndWrongTypesGiveTheDefault) {
    KeyValueStore store(file(), log);
    EXPECT_FALSE(store.hasKey("local"));
    EXPECT_EQ(store.getInt("local", 7), 7);
    EXPECT_EQ(store.getFloat("scale", 0.5f), 0.5f);
    EXPECT_EQ(store.getString("savedgame_0_summary", "-empty-"), "-empty-");

    store.setInt("local", 3);
    EXPECT_TRUE(store.hasKey("local"));
    // Reads don't convert between types: the stored int 3 read as a float gives the caller's 0.5,
    // not 3.0, and the mismatched reads leave the int in place.
    EXPECT_EQ(store.getFloat("local", 0.5f), 0.5f);
    EXPECT_EQ(store.getString("local", "x"), "x");
    EXPECT_EQ(store.getInt("local", 7), 3);

    store.setString("local", "three");  // a write replaces the type too
    EXPECT_EQ(store.getInt("local", 7), 7);
    EXPECT_EQ(store.getString("local"), "three");
}

TEST_F(KeyValueStoreTest, DeleteOneAndDeleteAll) {
    KeyValueStore store(file(), log);
    store.setInt("TargetFPS", 60);
    store.setFloat("MasterVolume", 0.25f);
    store.setString("Marrowgate Scene_BackgroundSprite", "Wallpaper2");
    store.deleteKey("TargetFPS");
    store.deleteKey("never there");
    EXPECT_FALSE(store.hasKey("TargetFPS"));
    EXPECT_TRUE(store.hasKey("MasterVolume"));
    // Puts entries on disk first, so the empty reload below shows that the second flush replaced
    // them.
    ASSERT_TRUE(store.flush());

    store.deleteAll();
    EXPECT_FALSE(store.hasKey("MasterVolume"));
    EXPECT_FALSE(store.hasKey("Marrowgate Scene_BackgroundSprite"));
    ASSERT_TRUE(store.flush());
    KeyValueStore reloaded(file(), log);
    EXPECT_TRUE(reloaded.entries().empty());
}

TEST_F(KeyValueStoreTest, WritesStayInMemoryUntilAFlush) {
    KeyValueStore store(file(), log);
    store.setInt("local", 2);
    EXPECT_FALSE(std::filesystem::exists(file()));
    // Each temporary store reads the file as it is at that moment: no file here, then 2 after the
    // flush even while store already holds 4.
    EXPECT_FALSE(KeyValueStore(file(), log).hasKey("local"));
    ASSERT_TRUE(store.flush());
    store.setInt("local", 4);
    EXPECT_EQ(KeyValueStore(file(), log).getInt("local"), 2);
    {
        KeyValueStore discarded(file(), log);
        discarded.setInt("local", 5);  // destroyed without a flush
    }
    // Still 2, not 5, because the destructor doesn't write pending values.
    EXPECT_EQ(KeyValueStore(file(), log).getInt("local"), 2);
}

TEST_F(KeyValueStoreTest, FlushCreatesTheDataDirectory) {
    const auto nested = dir.path() / "data" / "phonestory" / KeyValueStore::DefaultFileName;
    KeyValueStore store(nested, log);
    store.setInt("local", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(KeyValueStore(nested, log).getInt("local"), 1);
}

TEST_F(KeyValueStoreTest, AFlushKilledBeforeTheRenameLeavesThePreviousFileWhole) {
    KeyValueStore store(file(), log);
    store.setFloat("MasterVolume", 0.5f);
    ASSERT_TRUE(store.flush());
    const std::string before = readFile(file());

    store.setFloat("MasterVolume", 0.1f);
    store.setString("savedgame_0_summary", std::string(100'000, 'x'));
    // Returning false makes flush stop before the temporary file is renamed over the real one,
    // which imitates a process killed at that point.
    store.setBeforeRenameHook([] { return false; });
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(log.contains(LogLevel::Error, "Preference file not written"));
    EXPECT_EQ(readFile(file()), before);

    KeyValueStore nextRun(file(), log);
    EXPECT_EQ(nextRun.getFloat("MasterVolume"), 0.5f);
    EXPECT_FALSE(nextRun.hasKey("savedgame_0_summary"));

    // The next start removes the temporary file the killed flush left.
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{KeyValueStore::DefaultFileName}));

    // The values are still in memory, and a later flush writes them.
    store.setBeforeRenameHook({});
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(dir.fileNames(), (std::vector<std::string>{KeyValueStore::DefaultFileName}));
    EXPECT_EQ(KeyValueStore(file(), log).getFloat("MasterVolume"), 0.1f);
}

TEST_F(KeyValueStoreTest, AFailedFlushKeepsTheValuesAndLogsTheFile) {
    // A regular file where a parent directory is needed makes the path impossible to create,
    // without relying on permissions.
    writeFile(dir.path() / "blocker", "a file where a directory should be");
    const auto unreachable = dir.path() / "blocker" / KeyValueStore::DefaultFileName;
    KeyValueStore store(unreachable, log);
    store.setInt("local", 3);
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_EQ(log.entries().back().context, unreachable.string());
    EXPECT_EQ(store.getInt("local"), 3);
}

// The bytes are a std::string so that a case can contain zero bytes. The what text becomes part of
// the test's name, so it must be unique among the cases.
struct DamagedCase {
    const char* what;
    std::string bytes;
};

class DamagedFile : public KeyValueStoreTest, public testing::WithParamInterface<DamagedCase> {};

// Runs once per DamagedCase. The store must move the bad file to a new name with its bytes
// unchanged, report that in a single error, and stay usable afterwards.
TEST_P(DamagedFile, IsKeptAsideAndTheStoreStartsEmpty) {
    const std::string& bytes = GetParam().bytes;
    writeFile(file(), bytes);

    KeyValueStore store(file(), log);
    EXPECT_TRUE(store.entries().empty());
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.entries()[0].context, file().string());
    EXPECT_NE(log.entries()[0].message.find("damaged"), std::string::npos);

    EXPECT_FALSE(std::filesystem::exists(file()));
    const auto names = dir.fileNames();
    ASSERT_EQ(names.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // name is left open.
    EXPECT_EQ(names[0].rfind("preferences.json.damaged-", 0), 0u) << names[0];
    EXPECT_EQ(readFile(dir.path() / names[0]), bytes);
    EXPECT_NE(log.entries()[0].message.find(names[0]), std::string::npos);

    store.setInt("local", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(KeyValueStore(file(), log).getInt("local"), 1);
    EXPECT_EQ(log.entries().size(), 1u);
}

const std::string Valid = R"({"version": 1, "entries": {"local": {"type": "int", "value": 2}}})";

// A single bad entry condemns the whole file. The numeric cases need a range check before
// narrowing: 4294967296 is 2^32 and would become 0 if cut to 32 bits, and 1e300 fits a double but
// not a float. The truncated case keeps 32 of 65 characters and so ends inside the key "local".
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    testing::Values(
        DamagedCase{"empty", ""}, DamagedCase{"truncated", Valid.substr(0, Valid.size() / 2)},
        DamagedCase{"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        DamagedCase{"top level array", "[1, 2, 3]"},
        DamagedCase{"unknown version", R"({"version": 2, "entries": {}})"},
        DamagedCase{"no version", R"({"entries": {}})"},
        DamagedCase{"entries not an object", R"({"version": 1, "entries": [1]})"},
        DamagedCase{"text as int",
                    R"({"version": 1, "entries": {"local": {"type": "int", "value": "2"}}})"},
        DamagedCase{
            "int too big",
            R"({"version": 1, "entries": {"local": {"type": "int", "value": 4294967296}}})"},
        DamagedCase{"fraction as int",
                    R"({"version": 1, "entries": {"local": {"type": "int", "value": 2.5}}})"},
        DamagedCase{"float too big",
                    R"({"version": 1, "entries": {"scale": {"type": "float", "value": 1e300}}})"},
        DamagedCase{"bool as float",
                    R"({"version": 1, "entries": {"scale": {"type": "float", "value": true}}})"},
        DamagedCase{"number as string",
                    R"({"version": 1, "entries": {"s": {"type": "string", "value": 5}}})"},
        DamagedCase{"unknown type",
                    R"({"version": 1, "entries": {"s": {"type": "bool", "value": true}}})"},
        DamagedCase{"no value", R"({"version": 1, "entries": {"s": {"type": "int"}}})"},
        DamagedCase{"bare value", R"({"version": 1, "entries": {"local": 2}})"}),
    [](const testing::TestParamInfo<DamagedCase>& info) {
        // GoogleTest names take only letters, digits and underscores, so "top level array" becomes
        // "top_level_array". Only spaces are replaced here, so what must hold no other
        // punctuation.
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ') {
                c = '_';
            }
        }
        return name;
    });

TEST_F(KeyValueStoreTest, AnOlderKeptFileIsNeverReplaced) {
    writeFile(file(), "junk one");
    { KeyValueStore first(file(), log); }
    writeFile(file(), "junk two");
    { KeyValueStore second(file(), log); }
    const auto names = dir.fileNames();
    ASSERT_EQ(names.size(), 2u);
    std::vector<std::string> contents = {readFile(dir.path() / names[0]),
                                         readFile(dir.path() / names[1])};
    // Which file comes first depends on the suffixes the store chose, so the contents are sorted
    // before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"junk one", "junk two"}));
    EXPECT_EQ(log.count(LogLevel::Error), 2u);
}

TEST_F(KeyValueStoreTest, ReadsAHandWrittenFile) {
    writeFile(file(), R"({
  "version": 1,
  "comment": "members the store does not know are ignored",
  "entries": {
    "MasterVolume": {"type": "float", "value": 1},
    "scale": {"type": "float", "value": 0.5},
    "CharacterSpeed": {"type": "float", "value": "Infinity"},
    "TargetFPS": {"type": "int", "value": 60},
    "savedgame_lastSlotNum": {"type": "int", "value": -1},
    "Thornlea Scene_BackgroundSprite": {"type": "string", "value": "Beach\u00e9"}
  }
})");
    KeyValueStore store(file(), log);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(store.getFloat("MasterVolume"), 1.0f);
    EXPECT_EQ(store.getFloat("scale"), 0.5f);
    EXPECT_EQ(store.getFloat("CharacterSpeed"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.getInt("TargetFPS"), 60);
    EXPECT_EQ(store.getInt("savedgame_lastSlotNum"), -1);
    EXPECT_EQ(store.getString("Thornlea Scene_BackgroundSprite"), "Beach\u00e9");
}

TEST_F(KeyValueStoreTest, WritesOneReadableEntryPerLine) {
    KeyValueStore store(file(), log);
    store.setFloat("MasterVolume", 0.2f);
    store.setInt("local", 2);
    ASSERT_TRUE(store.flush());
    // Pins the exact layout: 0.2f must appear as 0.2, not as the longer digits of its value
    // widened to double, about 0.200000003.
    EXPECT_EQ(readFile(file()),
              "{\"version\": 1, \"entries\": {\n"
              "  \"MasterVolume\": {\"type\": \"float\", \"value\": 0.2},\n"
              "  \"local\": {\"type\": \"int\", \"value\": 2}\n"
              "}}\n");
}

TEST_F(KeyValueStoreTest, InvalidUtf8TextIsWrittenWithReplacementCharacters) {
    KeyValueStore store(file(), log);
    store.setString("name", "ok\xff\xfe!");
    // In memory the bytes stay as given; the replacement shows only in the copy read back from the
    // file.
    EXPECT_EQ(store.getString("name"), "ok\xff\xfe!");
    ASSERT_TRUE(store.flush());
    const std::string back = KeyValueStore(file(), log).getString("name");
    EXPECT_EQ(back.rfind("ok", 0), 0u);
    // EF BF BD is U+FFFD in UTF-8. How many of them stand for the two invalid bytes is left open.
    EXPECT_NE(back.find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace engine
