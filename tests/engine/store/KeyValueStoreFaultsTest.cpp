// The store against a hostile disk: files it cannot read, damaged entries, failing system
// calls, links planted beside it and a process killed while it writes. Nothing stored may be
// lost, and nothing that is not the store's may be written.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

#include <fmt/core.h>

#include "TempDirectory.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

using testing_support::readFile;
using testing_support::TempDirectory;
using testing_support::writeFile;

const std::string Sound =
    "{\"version\": 1, \"entries\": {\n"
    "  \"MasterVolume\": {\"type\": \"float\", \"value\": 0.5},\n"
    "  \"local\": {\"type\": \"int\", \"value\": 2}\n"
    "}}\n";

// Gives each test an empty directory and a Log of its own. Tests that loop over a table make both
// anew for each row, so files and errors of one row do not reach the next.
class KeyValueStoreFaults : public testing::Test {
protected:
    std::filesystem::path file() const { return dir.path() / KeyValueStore::DefaultFileName; }
    std::vector<std::string> names() const { return dir.fileNames(); }
    // Returns the last entry of the log, so it fits where nothing is logged after the error.
    const LogEntry& onlyError() {
        EXPECT_EQ(log.count(LogLevel::Error), 1u);
        return log.entries().back();
    }

    TempDirectory dir;
    Log log;
};

/// Fails `step` with `error` every time; every other step runs.
FileFaultHook failing(FileStep step, int error) {
    // A hook answers with an errno value to make the step fail, or 0 to let it run. Both values
    // are captured by copy, because the hook outlives this call.
    return [step, error](FileStep at) { return at == step ? error : 0; };
}

// --- A file that is there but cannot be read -------------------------------------------------

struct UnreadableCase {
    const char* what;
    /// Puts the unreadable thing at the path; gives the fault hook the store loads with.
    std::function<FileFaultHook(const std::filesystem::path&)> make;
    // Must occur in the logged message; for the injected errors it is the system's text for the
    // errno.
    const char* reason;
};

// The first two rows put down a sound file and inject the failure; the other four put something at
// the path that is not a readable preference file and inject nothing.
const UnreadableCase UnreadableCases[] = {
    {"permission denied",
     [](const std::filesystem::path& p) {
         writeFile(p, Sound);
         return failing(FileStep::Open, EACCES);
     },
     "Permission denied"},
    {"read error",
     [](const std::filesystem::path& p) {
         writeFile(p, Sound);
         return failing(FileStep::Read, EIO);
     },
     "Input/output error"},
    {"fifo",
     [](const std::filesystem::path& p) {
         ::mkfifo(p.c_str(), 0644);
         // An empty hook, so no step is made to fail. Opening a FIFO for reading normally blocks
         // until a writer arrives, so a store that simply opened it would hang the test.
         return FileFaultHook{};
     },
     "a FIFO"},
    {"directory",
     [](const std::filesystem::path& p) {
         std::filesystem::create_directory(p);
         return FileFaultHook{};
     },
     "a directory"},
    {"link to an endless device",
     [](const std::filesystem::path& p) {
         // /dev/zero has no end of file, so reading through the link until the end would never
         // finish.
         std::filesystem::create_symlink("/dev/zero", p);
         return FileFaultHook{};
     },
     "symbolic link"},
    {"too large",
     [](const std::filesystem::path& p) {
         writeFile(p, Sound);
         // One byte over the limit. The file grows by zero bytes, and its new size also keeps this
         // row out of the reread check at the end of the test.
         std::filesystem::resize_file(p, KeyValueStore::MaxFileBytes + 1);
         return FileFaultHook{};
     },
     "more than the"},
};

TEST_F(KeyValueStoreFaults, AFileThatCannotBeReadIsKeptInPlaceAndNeverWrittenOver) {
    for (const UnreadableCase& c : UnreadableCases) {
        SCOPED_TRACE(c.what);
        TempDirectory here;
        const auto path = here.path() / KeyValueStore::DefaultFileName;
        const FileFaultHook faults = c.make(path);
        // symlink_status() looks at the link and not at its target, so a link replaced by a
        // regular file would show up in the comparison below.
        const auto typeBefore = std::filesystem::symlink_status(path).type();
        Log heard;
        KeyValueStore store(path, heard, faults);
        EXPECT_TRUE(store.entries().empty());
        ASSERT_EQ(heard.count(LogLevel::Error), 1u);
        const LogEntry& error = heard.entries().back();
        EXPECT_EQ(error.context, path.string());
        EXPECT_NE(error.message.find("cannot be read"), std::string::npos) << error.message;
        EXPECT_NE(error.message.find("not damaged"), std::string::npos) << error.message;
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;

        // The game plays on in memory; every flush of this run refuses.
        store.setInt("local", 5);
        EXPECT_EQ(store.getInt("local"), 5);
        // With the faults gone, the refusals below can come only from the failed load.
        store.setFileFaultHook({});
        // Flushed twice because the first refusal must not clear the state and let the second one
        // write over the file.
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        EXPECT_NE(store.flushError().find(path.string()), std::string::npos);
        EXPECT_NE(store.flushError().find("could not be read"), std::string::npos);
        // Neither a temporary file nor a set-aside copy may appear: unlike a damaged file, this
        // one stays where it is.
        EXPECT_EQ(here.fileNames(), (std::vector<std::string>{KeyValueStore::DefaultFileName}));
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), typeBefore);
        // Picks the "permission denied" and "read error" rows, where a sound file lies behind the
        // injected failure. The next store has no hook and must find 2, not the 5 that was set in
        // memory.
        if (typeBefore == std::filesystem::file_type::regular &&
            std::filesystem::file_size(path) == Sound.size()) {
            // Once the disk reads again, the next run finds everything.
            EXPECT_EQ(KeyValueStore(path, heard).getInt("local"), 2);
        }
    }
}

TEST_F(KeyValueStoreFaults, AnInterruptedReadIsRetried) {
    writeFile(file(), Sound);
    bool interrupted = false;
    // The flag is captured by reference so that the test can see whether the hook fired. It also
    // limits the interruption to the first read; one that came every time would keep a retrying
    // reader from finishing.
    KeyValueStore store(file(), log, [&interrupted](FileStep step) {
        if (step == FileStep::Read && !interrupted) {
            interrupted = true;
            return EINTR;
        }
        return 0;
    });
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(store.getInt("local"), 2);
    // A retried read is no event worth reporting, so not even a warning is expected.
    EXPECT_TRUE(log.entries().empty());
}

// --- A damaged file: what still reads is kept --------------------------------------------------

struct PartlyDamagedCase {
    const char* what;
    std::string bytes;
    /// The fault named in the log line.
    const char* fault;
};

const PartlyDamagedCase PartlyDamagedCases[] = {
    {"invalid UTF-8 inside one text",
     "{\"version\": 1, \"entries\": {\n"
     "  \"MasterVolume\": {\"type\": \"float\", \"value\": 0.5},\n"
     "  \"savedgame_0_summary\": {\"type\": \"string\", \"value\": \"Slot \xff 1\"},\n"
     "  \"local\": {\"type\": \"int\", \"value\": 2}\n"
     "}}\n",
     "entry \"savedgame_0_summary\" (line 3): invalid UTF-8"},
    {"a wrong type",
     "{\"version\": 1, \"entries\": {\n"
     "  \"MasterVolume\": {\"type\": \"float\", \"value\": 0.5},\n"
     "  \"TargetFPS\": {\"type\": \"int\", \"value\": \"sixty\"},\n"
     "  \"local\": {\"type\": \"int\", \"value\": 2}\n"
     "}}\n",
     "entry \"TargetFPS\" (line 3): the value is not a valid \"int\""},
    {"a broken line",
     "{\"version\": 1, \"entries\": {\n"
     "  \"MasterVolume\": {\"type\": \"float\", \"value\": 0.5},\n"
     "  \"scale\": {\"type\": \"flo\n"
     "  \"local\": {\"type\": \"int\", \"value\": 2}\n"
     "}}\n",
     "entry \"scale\" (line 3): unterminated string"},
    {"a cut end",
     "{\"version\": 1, \"entries\": {\n"
     "  \"MasterVolume\": {\"type\": \"float\", \"value\": 0.5},\n"
     "  \"local\": {\"type\": \"int\", \"value\": 2},\n"
     "  \"scale\": {\"type\": \"float\", \"val",
     "entry \"scale\" (line 4): unterminated string"},
    {"text after the end", Sound + "  }\n", "text after the end of the object at line 5, column 3"},
};

TEST_F(KeyValueStoreFaults, ADamagedFileIsKeptAsideAndEveryEntryThatReadsIsLoaded) {
    for (const PartlyDamagedCase& c : PartlyDamagedCases) {
        SCOPED_TRACE(c.what);
        TempDirectory here;
        const auto path = here.path() / KeyValueStore::DefaultFileName;
        writeFile(path, c.bytes);
        Log heard;
        KeyValueStore store(path, heard);
        EXPECT_EQ(store.getFloat("MasterVolume"), 0.5f);
        EXPECT_EQ(store.getInt("local"), 2);

        ASSERT_EQ(heard.count(LogLevel::Error), 1u);
        const std::string& message = heard.entries().back().message;
        EXPECT_NE(message.find("damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        const auto kept = here.fileNames();
        // One file in all: the damaged one has been moved to its new name, not copied, and the
        // original path is free until the flush.
        ASSERT_EQ(kept.size(), 1u);
        // rfind() with position 0 is a starts-with test; the rest of the name is left open.
        EXPECT_EQ(kept[0].rfind("preferences.json.damaged-", 0), 0u) << kept[0];
        // Set aside byte for byte, so the entries that could not be read can still be recovered by
        // hand.
        EXPECT_EQ(readFile(here.path() / kept[0]), c.bytes);
        EXPECT_NE(message.find(kept[0]), std::string::npos) << message;

        // Writes the entries that were saved from the damage to the original path. The next store
        // must load that file without a second error.
        ASSERT_TRUE(store.flush());
        KeyValueStore next(path, heard);
        EXPECT_EQ(next.getFloat("MasterVolume"), 0.5f);
        EXPECT_EQ(next.getInt("local"), 2);
        EXPECT_EQ(heard.count(LogLevel::Error), 1u);
    }
}

TEST_F(KeyValueStoreFaults, ManyLostEntriesAreCountedNotAllListed) {
    std::string bytes = "{\"version\": 1, \"entries\": {\n";
    for (int i = 0; i < 30; ++i) {
        // fmt turns doubled braces into single ones, so the first line reads "k0": {"type": "int",
        // "value": "x"}. The text "x" is no valid int, which makes all 30 entries unreadable.
        bytes += fmt::format("  \"k{}\": {{\"type\": \"int\", \"value\": \"x\"}},\n", i);
    }
    bytes += "  \"local\": {\"type\": \"int\", \"value\": 2}\n}}\n";
    writeFile(file(), bytes);
    KeyValueStore store(file(), log);
    EXPECT_EQ(store.getInt("local"), 2);
    // 30 lost entries with 10 named leaves "and 20 more".
    EXPECT_NE(onlyError().message.find("and 20 more"), std::string::npos);
}

// --- Flushes that fail -----------------------------------------------------------------------

TEST_F(KeyValueStoreFaults, AFailedFlushLeavesThePreviousFileAndNoTemporaryFile) {
    // One failure for each step of writing the file, from creating the temporary file to renaming
    // it over the old one.
    const struct {
        FileStep step;
        int error;
    } cases[] = {
        {FileStep::Create, EROFS}, {FileStep::Write, ENOSPC}, {FileStep::Sync, EIO},
        {FileStep::Close, EDQUOT}, {FileStep::Rename, EROFS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        TempDirectory here;
        const auto path = here.path() / KeyValueStore::DefaultFileName;
        writeFile(path, Sound);
        Log heard;
        KeyValueStore store(path, heard);
        // Changes the store so that the flush has something to write, and in a size that is easy
        // to check after the flush that works.
        store.setString("savedgame_0_summary", std::string(200'000, 's'));
        store.setFileFaultHook(failing(c.step, c.error));
        EXPECT_FALSE(store.flush());
        EXPECT_NE(store.flushError().find(path.string()), std::string::npos);
        EXPECT_NE(store.flushError().find(std::strerror(c.error)), std::string::npos)
            << store.flushError();
        EXPECT_TRUE(heard.contains(LogLevel::Error, "Preference file not written"));
        // Whatever step failed, the temporary file must have been removed again, and the old file
        // must still hold its former bytes.
        EXPECT_EQ(here.fileNames(), (std::vector<std::string>{KeyValueStore::DefaultFileName}));
        EXPECT_EQ(readFile(path), Sound);

        // Nothing is lost in memory: the next flush that works writes it all.
        store.setFileFaultHook({});
        ASSERT_TRUE(store.flush());
        // A flush that works clears the error of the one before.
        EXPECT_TRUE(store.flushError().empty());
        EXPECT_EQ(KeyValueStore(path, heard).getString("savedgame_0_summary").size(), 200'000u);
    }
}

TEST_F(KeyValueStoreFaults, AFlushIntoAReadOnlyDirectoryFailsAndLeavesNothing) {
    // Root may write whatever the permission bits say, so the flush would succeed and the test
    // would fail for no reason.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root; the injected faults above cover this";
    }
    writeFile(file(), Sound);
    KeyValueStore store(file(), log);
    store.setInt("local", 3);
    // Read and execute still allow listing the directory and opening its files, but no file can be
    // created or renamed in it.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(store.flush());
    EXPECT_NE(store.flushError().find("Permission denied"), std::string::npos);
    // Given back before the checks, and also needed for the directory to be cleaned up. The checks
    // in between are EXPECTs, so this line is reached even when they fail.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(names(), (std::vector<std::string>{KeyValueStore::DefaultFileName}));
    EXPECT_EQ(readFile(file()), Sound);
}

// --- Links and leftovers beside the file ---------------------------------------------------------

TEST_F(KeyValueStoreFaults, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    const auto victim = dir.path() / "victim";
    writeFile(victim, "not the store's");
    // A name the store uses for its temporary file; writing through the link would overwrite the
    // victim.
    const auto planted = dir.path() / "preferences.json.tmp";
    std::filesystem::create_symlink(victim, planted);
    {
        KeyValueStore store(file(), log);
        // The load removed the link, never what it points to.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(planted)));
        // Planted again after the load has cleaned up, so that this time the flush itself meets
        // the link.
        std::filesystem::create_symlink(victim, planted);
        store.setInt("local", 4);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(readFile(victim), "not the store's");
    EXPECT_EQ(KeyValueStore(file(), log).getInt("local"), 4);
    // The second link is gone as well, while the file it pointed to is still there.
    EXPECT_EQ(names(), (std::vector<std::string>{KeyValueStore::DefaultFileName, "victim"}));
}

// --- Killed while writing ----------------------------------------------------------------------

TEST_F(KeyValueStoreFaults, KillingTheProcessAtAnyMomentOfItsFlushesLosesNothing) {
    // A child flushes ever larger stores; it is killed at random instants. After each kill
    // the file holds one of the child's stores whole, each key with its value.
    std::mt19937 random(12345);
    // Below any possible count, so the first round also passes when the child is killed before its
    // first flush and the count is 0.
    int lastSeen = -1;
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves the loop below, so it cannot return into the test runner; the
        // kill is what ends it.
        if (child == 0) {
            Log quiet;
            KeyValueStore store(file(), quiet);
            // Goes on from the count in the file, so progress adds up over the rounds.
            for (int n = store.getInt("count", 0) + 1;; ++n) {
                store.setInt("count", n);
                // The length records which n wrote the slot: n = 15 puts 20,015 bytes into slot1.
                // Count and slot are set before the same flush, so a whole file has them in
                // agreement.
                store.setString(fmt::format("slot{}", n % 7), std::string(20'000 + n, 'a'));
                store.flush();
            }
        }
        // Between 0 and just under 20 milliseconds, so the kill can land before, during or between
        // flushes.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20'000));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone, and no longer writing, before the file is
        // loaded.
        int status = 0;
        ::waitpid(child, &status, 0);

        Log heard;
        KeyValueStore after(file(), heard);
        // Any entry here would mean the file was found damaged or unreadable.
        EXPECT_TRUE(heard.entries().empty()) << heard.entries().front().message;
        const int count = after.getInt("count", 0);
        // The kill may cost the flush under way, but not one already finished, so the count may
        // stand still but not fall.
        EXPECT_GE(count, lastSeen);
        // The last seven counts cover the seven slots once each: for a count of 15, n runs from 9
        // to 15 and checks slots 2 to 6, then 0 and 1. Below seven, the lower bound of 1 leaves
        // out slots not yet written.
        for (int n = std::max(1, count - 6); n <= count; ++n) {
            EXPECT_EQ(after.getString(fmt::format("slot{}", n % 7)).size(),
                      static_cast<std::size_t>(20'000 + n));
        }
        lastSeen = count;
        // The killed flush's temporary file is gone once the store has loaded.
        const auto left = names();
        // No file at all is possible while no flush has finished.
        EXPECT_LE(left.size(), 1u);
    }
    // If no flush had finished in any round, the checks above would have passed without testing
    // anything.
    EXPECT_GT(lastSeen, 0);
}

}  // namespace
}  // namespace engine
