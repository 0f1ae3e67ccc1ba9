/*
 * Exercises the services an Engine offers: random numbers, opening URLs, window modes and the
 * lookup of services by type.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

TEST(Services, RandomRangesUrlsAndWindowModes) {
    Engine e;
    e.random().setSeed(42);
    for (int i = 0; i < 100; ++i) {
        // The upper bound is excluded, so the possible values are 0, 1 and 2.
        const int v = e.random().range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
    }
    // An empty range gives back its lower bound instead of failing.
    EXPECT_EQ(e.random().range(5, 5), 5);

    auto& app = e.application();
    EXPECT_TRUE(app.openURL("https://example.org/page"));
    EXPECT_FALSE(app.openURL("file:///etc/passwd"));
    EXPECT_FALSE(app.openURL("javascript:alert(1)"));
    EXPECT_FALSE(app.openURL("http://a\nb"));
    // Refused URLs leave no trace in the list; the one accepted https address is its whole
    // content.
    EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://example.org/page"}));

    app.setFullScreenMode(FullScreenMode::FullScreenWindow);
    EXPECT_TRUE(app.fullScreen());
    app.setFullScreen(false);
    EXPECT_EQ(app.fullScreenMode(), FullScreenMode::Windowed);
}

TEST(Services, RegisteredServicesAreFoundByType) {
    struct Thing {
        int x = 3;
    };
    Engine e;
    EXPECT_EQ(e.findService<Thing>(), nullptr);
    // Thing cannot be built from an Engine, so service() has nothing to create and throws until
    // one is emplaced.
    EXPECT_THROW(e.service<Thing>(), NullReferenceError);
    e.emplaceService<Thing>();
    EXPECT_EQ(e.service<Thing>().x, 3);
}

TEST(Services, OneMadeFromTheEngineAloneIsMadeOnFirstUseAndKept) {
    struct Counted {
        explicit Counted(Engine&) { ++made; }
        int made = 0;
    };
    Engine e;
    // findService() does not create: it returns null until service() has made the object.
    EXPECT_EQ(e.findService<Counted>(), nullptr);
    Counted& first = e.service<Counted>();
    EXPECT_EQ(&e.service<Counted>(), &first);
    EXPECT_EQ(e.findService<Counted>(), &first);
    EXPECT_EQ(first.made, 1);
}

}  // namespace
}  // namespace engine
