/*
 * Covers the text form of a chat history, a list of conversation titles with entry ids. toText()
 * groups neighbouring records of one title into a run, and fromText() turns the text back into
 * records or returns nothing and gives a reason.
 */
#include "engine/dialogue/ChatHistory.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ChatHistory, KeepsRunsOfOneConversationInOrder) {
    ChatHistory history;
    // Ana appears in two runs because Mom:1 lies between them; merging the runs would lose the
    // order of the messages.
    history.records = {{"Ana", 0}, {"Ana", 1}, {"Ana", 4}, {"Mom", 1}, {"Ana", 7}};
    const std::string text = history.toText();
    EXPECT_EQ(text, R"({"v":1,"runs":[["Ana",0,1,4],["Mom",1],["Ana",7]]})");

    std::string error;
    std::optional<ChatHistory> back = ChatHistory::fromText(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->records, history.records);
}

TEST(ChatHistory, TitlesAreEscapedAndEmptyHistoriesRoundTrip) {
    ChatHistory history;
    EXPECT_EQ(history.toText(), R"({"v":1,"runs":[]})");
    // Quotes, a backslash, a non-ASCII letter, an empty title and a negative id all have to
    // survive the round trip.
    history.records = {{"Say \"hi\" \\ Ćao", 3}, {"", -2}};
    std::string error;
    std::optional<ChatHistory> back = ChatHistory::fromText(history.toText(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->records, history.records);
}

// One text that must be refused, with a part of the error message that is expected for it.
struct DamagedHistory {
    const char* name;
    const char* text;
    const char* reason;
};

class ChatHistoryDamaged : public ::testing::TestWithParam<DamagedHistory> {};

TEST_P(ChatHistoryDamaged, IsRefusedWithItsReason) {
    std::string error;
    EXPECT_FALSE(ChatHistory::fromText(GetParam().text, error));
    // Looks for a fragment, so the rest of the message may be reworded freely.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Runs and items count from 0 and the title is item 0, so in ["Ana","1"] the bad id is item 1.
// HugeId is 2^64 - 1, beyond a signed 64-bit integer, and has to be reported rather than wrapped
// to another id.
INSTANTIATE_TEST_SUITE_P(
    ChatHistory, ChatHistoryDamaged,
    ::testing::Values(
        DamagedHistory{"NotJson", R"({"v":1,"runs":[)", "not valid JSON"},
        DamagedHistory{"NoVersion", R"({"runs":[]})", "no version"},
        DamagedHistory{"NewerVersion", R"({"v":2,"runs":[]})", "version 2"},
        DamagedHistory{"NoRuns", R"({"v":1})", "'runs'"},
        DamagedHistory{"RunsNotAnArray", R"({"v":1,"runs":5})", "'runs'"},
        DamagedHistory{"EmptyRun", R"({"v":1,"runs":[[]]})", "run 0"},
        DamagedHistory{"MoreAfterTheEnd", R"({"v":1,"runs":[]} [])", "not valid JSON"},
        DamagedHistory{"RunWithoutTitle", R"({"v":1,"runs":[[1,2]]})", "run 0"},
        DamagedHistory{"TextId", R"({"v":1,"runs":[["Ana","1"]]})", "run 0 item 1"},
        DamagedHistory{"FractionId", R"({"v":1,"runs":[["Ana",1.5]]})", "item 1"},
        DamagedHistory{"HugeId", R"({"v":1,"runs":[["Ana",18446744073709551615]]})", "item 1"},
        DamagedHistory{"LuaCode", R"(return os.execute("x"))", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
