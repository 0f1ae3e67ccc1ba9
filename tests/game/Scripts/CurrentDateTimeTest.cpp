/*
 * Checks a status bar with one label for weekday and date and one for the time, each refreshed by
 * its own repeating check. A time pass comes every 60 seconds and a date check every 300, counted
 * from the start of the scene and not aligned to the clock. The log fragments "ovo je vreme" and
 * "Upravo sam usao" are counted to tell how many passes of each kind ran. The 12- or 24-hour
 * choice comes from the test device, whose calls can be made to fail and whose handles must be
 * given back.
 */
#include "Scripts/CurrentDateTime.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "engine/culture/CultureContext.h"
#include "engine/ui/UiBuilder.h"

namespace {

using engine::DateTime;
using engine::LogLevel;
namespace ui = engine::ui;

class CurrentDateTimeTest : public gametest::GameFixture {
protected:
    engine::Ref<CurrentDateTime> clockUi;
    engine::Ref<ui::RichLabel> date;
    engine::Ref<ui::RichLabel> time;
    int scenes = 0;

    /// Loads a fresh scene whose labels start as "--" and runs its first frame.
    void build() {
        // The counter gives each scene its own name, because some tests build several in a row.
        scene("Phone" + std::to_string(++scenes), [this](engine::Engine& e) {
            auto& canvas = ui::makeCanvas(e);
            date = ui::makeRichLabel(canvas, {.name = "Date", .text = "--"});
            time = ui::makeRichLabel(canvas, {.name = "Time", .text = "--"});
            auto& c = e.createObject("StatusBar").addComponent<CurrentDateTime>();
            c.dateLocal = *date;
            c.timeLocal = *time;
            clockUi = c;
        });
        frame();
    }
    engine::CultureContext& culture() { return engine.service<engine::CultureContext>(); }
    // Returns a count and not a yes or no, since a doubled chain of passes shows up only as too
    // many entries.
    long logCount(LogLevel level, const std::string& fragment) {
        const auto& entries = log().entries();
        return std::count_if(entries.begin(), entries.end(), [&](const engine::LogEntry& e) {
            return e.level == level && e.message.find(fragment) != std::string::npos;
        });
    }
    // Moves the local clock alone; a label changes when run() reaches the next pass.
    void advanceClock(int seconds) { localClock().advance(std::chrono::seconds(seconds)); }
};

TEST_F(CurrentDateTimeTest, FillsBothLabelsBeforeTheFirstFrame) {
    build();
    EXPECT_EQ(date->text(), "Friday\n3/7/2025");
    EXPECT_EQ(time->text(), "2:05 PM");
    EXPECT_EQ(clockUi->lastDate, "20250307");
    EXPECT_EQ(logCount(LogLevel::Info, "ovo je vreme"), 1);
    EXPECT_EQ(logCount(LogLevel::Info, "Upravo sam usao"), 1);
    EXPECT_FALSE(clockUi->checkRoutineDate.empty()) << "the date check is kept from the start";
    EXPECT_TRUE(clockUi->checkRoutineTime.empty()) << "the first clock pass is not kept";
    // The hour query borrows handles from the device; none may stay open, and they go back in
    // reverse order.
    EXPECT_EQ(device().openHandles(), 0u);
    EXPECT_TRUE(device().releasedLastAcquiredFirst());
}

TEST_F(CurrentDateTimeTest, FormatsByCultureAndThePhonesHourSetting) {
    struct Case {
        const char* culture;
        bool h24;
        DateTime at;
        const char* time;
        const char* date;
    };
    // The same 14:05:09 reads "2:05 PM" or "14:05" depending on the phone's setting. Hours 0 and
    // 12 both print as 12 in the 12-hour form, with AM and PM. The culture decides the weekday's
    // language and the order and padding of the date, as in 3/7/2025 against 07.03.2025.
    const Case cases[] = {
        {"en-US", false, DateTime(2025, 3, 7, 14, 5, 9), "2:05 PM", "Friday\n3/7/2025"},
        {"en-US", true, DateTime(2025, 3, 7, 14, 5, 9), "14:05", "Friday\n3/7/2025"},
        {"en-US", false, DateTime(2025, 3, 7, 0, 7), "12:07 AM", "Friday\n3/7/2025"},
        {"en-US", false, DateTime(2025, 3, 7, 12, 0), "12:00 PM", "Friday\n3/7/2025"},
        {"en-US", true, DateTime(2025, 12, 31, 9, 3), "09:03", "Wednesday\n12/31/2025"},
        {"de-DE", true, DateTime(2025, 3, 7, 9, 3), "09:03", "Freitag\n07.03.2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.time);
        // Culture, clock and hour setting must be in place before build(), which already fills
        // both labels.
        culture().setCurrent(engine::Culture(c.culture));
        localClock().set(c.at);
        device().set24HourFormat(c.h24);
        build();
        EXPECT_EQ(time->text(), c.time);
        EXPECT_EQ(date->text(), c.date);
    }
}

TEST_F(CurrentDateTimeTest, ClockPassesComeEveryMinuteFromTheStart) {
    build();
    advanceClock(50);  // 14:05:59
    run(59.9);
    EXPECT_EQ(time->text(), "2:05 PM") << "not aligned to the minute";
    EXPECT_EQ(logCount(LogLevel::Info, "ovo je vreme"), 1);
    device().set24HourFormat(true);
    // 59.9 + 0.2 passes the 60-second mark. The local clock still stands at 14:05:59, so the
    // minute is the same and just the format changes.
    run(0.2);
    EXPECT_EQ(time->text(), "14:05") << "the hour setting shows at the next pass";
    EXPECT_EQ(logCount(LogLevel::Info, "ovo je vreme"), 2);
    EXPECT_FALSE(clockUi->checkRoutineTime.empty()) << "later passes are kept";
    advanceClock(60);
    run(60.0);
    EXPECT_EQ(time->text(), "14:06");
    EXPECT_EQ(logCount(LogLevel::Info, "ovo je vreme"), 3);
    EXPECT_EQ(logCount(LogLevel::Info, "Upravo sam usao"), 1);
    EXPECT_EQ(device().openHandles(), 0u);
}

TEST_F(CurrentDateTimeTest, TheDateTurnsOverAtTheNextCheckAfterMidnight) {
    localClock().set(DateTime(2025, 3, 7, 23, 58));
    build();
    advanceClock(5 * 60);  // 00:03 on Saturday
    run(299.9);
    EXPECT_EQ(date->text(), "Friday\n3/7/2025");
    EXPECT_EQ(logCount(LogLevel::Info, "Upravo sam usao"), 1);
    // This crosses the 300-second mark of the date check; until then the label keeps Friday
    // although the clock already reads 00:03 on Saturday.
    run(0.2);
    EXPECT_EQ(date->text(), "Saturday\n3/8/2025");
    EXPECT_EQ(clockUi->lastDate, "20250308");
    EXPECT_EQ(logCount(LogLevel::Info, "Upravo sam usao"), 2) << "the fresh check's first step";
    EXPECT_FALSE(clockUi->checkRoutineDate.empty());
    // A leftover old chain running beside the fresh one would bring the count to 4 here.
    run(300.0);
    EXPECT_EQ(logCount(LogLevel::Info, "Upravo sam usao"), 3) << "one check chain only";
}

TEST_F(CurrentDateTimeTest, StartersDuringTheFirstPassAndWhileKept) {
    build();
    clockUi->StartCheckingDate();
    EXPECT_EQ(logCount(LogLevel::Info, "Upravo sam usao"), 1) << "a kept date check blocks it";
    run(30.0);
    // The first chain has made one pass and its handle is not kept yet, so nothing blocks this
    // second start.
    clockUi->StartCheckinTime();
    EXPECT_EQ(logCount(LogLevel::Info, "ovo je vreme"), 2) << "a second chain starts";
    // The call before has left a kept handle, which turns this one into a no-op.
    clockUi->StartCheckinTime();
    EXPECT_EQ(logCount(LogLevel::Info, "ovo je vreme"), 2);
    // Time goes from 30 to 90 seconds: the first chain passes at 60 and the second at 90, so the
    // count rises from 2 to 4.
    run(60.0);
    EXPECT_EQ(logCount(LogLevel::Info, "ovo je vreme"), 4) << "two chains, each once a minute";
}

TEST_F(CurrentDateTimeTest, AFailedHourQueryIsLoggedEachPassAndKeepsTheTime) {
    // Set before build(), because the first time pass already runs there.
    device().failCall("is24HourFormat");
    build();
    EXPECT_EQ(time->text(), "--");
    EXPECT_EQ(date->text(), "Friday\n3/7/2025");
    EXPECT_EQ(logCount(LogLevel::Error,
                       "[Time Update Error] java.lang.RuntimeException: "
                       "injected failure of is24HourFormat"),
              1);
    // Passes at 0, 60 and 120 seconds fail, which makes three errors; a failed pass still
    // schedules the next one.
    run(120.5);
    EXPECT_EQ(logCount(LogLevel::Error, "[Time Update Error] "), 3);
    EXPECT_EQ(time->text(), "--");
    // The failing path has to release its handles too, in the same reverse order.
    EXPECT_EQ(device().openHandles(), 0u);
    EXPECT_TRUE(device().releasedLastAcquiredFirst());
    device().clearFailures();
    run(60.0);
    EXPECT_EQ(time->text(), "2:05 PM") << "the next good pass writes the time";
}

/// A local clock that answers a scripted series of readings, then the last one for good.
class ScriptedClock final : public engine::LocalClock {
public:
    // Needs at least one reading, because now() takes the front of the queue without checking for
    // an empty one.
    explicit ScriptedClock(std::deque<DateTime> readings) : readings_(std::move(readings)) {}
    DateTime now() const override {
        const DateTime value = readings_.front();
        // The last reading stays in the queue, so later calls still have an answer.
        if (readings_.size() > 1) {
            readings_.pop_front();
        }
        return value;
    }

private:
    // Mutable because now() is const in the interface but uses up a reading.
    mutable std::deque<DateTime> readings_;
};

TEST_F(CurrentDateTimeTest, ADateUpdateAcrossMidnightNeverShowsMixedDays) {
    // The readings straddle midnight by a millisecond inside one date update.
    culture().setClock(std::make_unique<ScriptedClock>(std::deque<DateTime>{
        DateTime(2025, 3, 7, 23, 59, 59, 999), DateTime(2025, 3, 8), DateTime(2025, 3, 8)}));
    // The fixture's own clock has just been replaced, so its pointer is cleared; this test must
    // not use localClock() or advanceClock().
    clock = nullptr;
    build();
    EXPECT_EQ(date->text(), "Saturday\n3/8/2025");
    EXPECT_EQ(clockUi->lastDate, "20250308");
    // Runs past the next date check, which must leave the label as it is.
    run(300.5);
    EXPECT_EQ(date->text(), "Saturday\n3/8/2025");
}

}  // namespace
