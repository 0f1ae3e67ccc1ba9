/*
 * Checks how culture names, POSIX locale names and environment variables lead to a Culture, and
 * which date and time data it then carries. A tag is looked up directly, while a POSIX name is
 * first rewritten as a tag and the environment first yields a POSIX name. Names that lead to no
 * known culture end at the invariant one. The environment test changes process-wide variables, so
 * it goes through a guard object that restores them.
 */
#include "engine/culture/Culture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

TEST(Culture, KnownNamesCarryIcuData) {
    struct Case {
        const char* name;
        const char* canonical;
        const char* shortDate;
        const char* longTime;
        const char* timeSeparator;
        const char* dateSeparator;
    };
    // The underscore form is accepted but reported under its hyphenated name. Finnish is the row
    // where the time separator is a dot, so code that assumes a colon would show up here.
    for (const Case& c : {
             Case{"en-US", "en-US", "M/d/yyyy", "h:mm:ss tt", ":", "/"},
             Case{"en_US", "en-US", "M/d/yyyy", "h:mm:ss tt", ":", "/"},
             Case{"de-DE", "de-DE", "dd.MM.yyyy", "HH:mm:ss", ":", "."},
             Case{"sr-Latn-RS", "sr-Latn-RS", "d.M.yyyy.", "HH:mm:ss", ":", "."},
             Case{"en-GB", "en-GB", "dd/MM/yyyy", "HH:mm:ss", ":", "/"},
             Case{"fi-FI", "fi-FI", "d.M.yyyy", "H.mm.ss", ".", "."},
         }) {
        SCOPED_TRACE(c.name);
        const auto culture = Culture::tryGet(c.name);
        ASSERT_TRUE(culture);
        EXPECT_EQ(culture->name(), c.canonical);
        EXPECT_FALSE(culture->isInvariant());
        EXPECT_EQ(culture->data().shortDatePattern, c.shortDate);
        EXPECT_EQ(culture->data().longTimePattern, c.longTime);
        EXPECT_EQ(culture->data().timeSeparator, c.timeSeparator);
        EXPECT_EQ(culture->data().dateSeparator, c.dateSeparator);
    }
}

TEST(Culture, InvariantHasFixedEnglishData) {
    const Culture inv = Culture::invariant();
    EXPECT_TRUE(inv.isInvariant());
    EXPECT_EQ(inv.name(), "");
    // Both name lists count from 0, with Sunday as the first day and December at index 11.
    EXPECT_EQ(inv.data().dayNames[0], "Sunday");
    EXPECT_EQ(inv.data().monthNames[11], "December");
    EXPECT_EQ(inv.data().amDesignator, "AM");
    EXPECT_EQ(inv.data().pmDesignator, "PM");
    EXPECT_EQ(inv.data().shortDatePattern, "MM/dd/yyyy");
    EXPECT_EQ(inv.data().longTimePattern, "HH:mm:ss");
    EXPECT_EQ(Culture::tryGet(""), inv);
}

TEST(Culture, UnknownOrMalformedNamesFallBackToInvariant) {
    for (const char* name : {"xx-YY", "qqq", "not a culture", "-", "12-34"}) {
        SCOPED_TRACE(name);
        // The same bad name is reported as an empty result by tryGet but quietly replaced by the
        // constructor, so only tryGet tells a caller that the name was wrong.
        EXPECT_FALSE(Culture::tryGet(name));
        EXPECT_TRUE(Culture(name).isInvariant());
    }
}

TEST(Culture, PosixLocaleNamesMapToTags) {
    struct Case {
        const char* posix;
        const char* tag;
    };
    // The encoding after the dot is dropped, and a modifier that names a script moves into the
    // middle of the tag: sr_RS.UTF-8@latin becomes sr-Latn-RS. A modifier such as @euro has no
    // place in the tag and vanishes.
    for (const Case& c :
         {Case{"sr_RS.UTF-8@latin", "sr-Latn-RS"}, Case{"sr_RS@cyrillic", "sr-Cyrl-RS"},
          Case{"de_DE.UTF-8", "de-DE"}, Case{"de_DE@euro", "de-DE"}, Case{"en_US", "en-US"},
          Case{"fr", "fr"}, Case{"C", ""}, Case{"C.UTF-8", ""}, Case{"POSIX", ""}, Case{"", ""}}) {
        EXPECT_EQ(Culture::posixLocaleToTag(c.posix), c.tag) << c.posix;
    }
    EXPECT_EQ(Culture::fromPosixLocale("sr_RS.UTF-8@latin").name(), "sr-Latn-RS");
    EXPECT_TRUE(Culture::fromPosixLocale("C").isInvariant());
    // This name has a valid form but no such culture exists, so it fails at the lookup and not at
    // the rewriting.
    EXPECT_TRUE(Culture::fromPosixLocale("xx_YY.UTF-8").isInvariant());
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // Notes the present value before changing it; a null value removes the variable. The name
    // pointer is kept until destruction, so it must live that long, as a string literal does.
    void set(const char* name, const char* value) {
        if (const char* old = std::getenv(name)) {
            // The value is copied because the memory returned by getenv may change with the next
            // setenv.
            saved_.push_back({name, std::string(old)});
        } else {
            saved_.push_back({name, std::nullopt});
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Goes backwards because a variable may have been set several times: LC_ALL is set three
        // times below, and the value from before the first change has to be written last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first, it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first);
            }
        }
    }

private:
    // An empty optional means the variable did not exist and must be removed again.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(Culture, EnvironmentIsReadLikePosix) {
    ScopedEnvironment env;
    env.set("LC_ALL", nullptr);
    // LC_ALL is absent, so LC_TIME decides ahead of LANG; once LC_ALL names a locale it overrides
    // both.
    env.set("LC_TIME", "de_DE.UTF-8");
    env.set("LANG", "en_US.UTF-8");
    EXPECT_EQ(Culture::fromEnvironment().name(), "de-DE");
    env.set("LC_ALL", "sr_RS.UTF-8@latin");
    EXPECT_EQ(Culture::fromEnvironment().name(), "sr-Latn-RS");
    env.set("LC_ALL", "");
    // With LC_TIME removed as well, the choice falls through to LANG.
    env.set("LC_TIME", nullptr);
    EXPECT_EQ(Culture::fromEnvironment().name(), "en-US");
    env.set("LANG", "C");
    EXPECT_TRUE(Culture::fromEnvironment().isInvariant());
    env.set("LANG", nullptr);
    EXPECT_TRUE(Culture::fromEnvironment().isInvariant());
}

}  // namespace
}  // namespace engine
