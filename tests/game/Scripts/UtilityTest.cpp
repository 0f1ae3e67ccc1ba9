/*
 * Checks that a save-slot label yields its clock time on the fixture's current day, 7 March 2025,
 * or the minimum date and a log line. A date written before the K is ignored, so 1/1/2025 still
 * gives 7 March.
 */
#include "Scripts/Utility.h"

#include "GameFixture.h"

namespace {

using gametest::GameFixture;

class UtilityTest : public GameFixture {};

TEST_F(UtilityTest, StampsParseAsTimesOfToday) {
    struct Case {
        const char* text;
        int hour, minute, second;
    };
    const Case parsed[] = {
        {"Slot 1\nTime: 3/7/2025 9:07:03 AMK9:07:03", 9, 7, 3},
        {"xK09:07:03", 9, 7, 3},
        {"K  09:07:03  ", 9, 7, 3},
        {"9:07:03", 9, 7, 3},
        {"Time: 1/1/2025K23:59:30", 23, 59, 30},
        {"K0:00:00", 0, 0, 0},
    };
    for (const auto& c : parsed) {
        const auto t = Utility::convertStringToDate(c.text);
        EXPECT_EQ(t, engine::DateTime(2025, 3, 7, c.hour, c.minute, c.second)) << c.text;
    }
}

TEST_F(UtilityTest, UnreadableStampsGiveTheMinimumAndLog) {
    // Minutes and seconds need two digits, the hour does not. An earlier K, as in "Kuku", spoils a
    // stamp that would otherwise be readable.
    const char* failing[] = {"K9:7:03", "K9:07:3",    "K24:00:00",           "Slot 1", "K", "",
                             "-empty-", "KK10:00:00", "Time: Kuku K10:00:00"};
    for (const char* text : failing) {
        log().clear();
        EXPECT_EQ(Utility::convertStringToDate(text), engine::DateTime::minValue()) << text;
        EXPECT_TRUE(log().contains("Pukao parse")) << text;
    }
}

}  // namespace
