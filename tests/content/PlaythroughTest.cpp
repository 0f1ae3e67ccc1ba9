// Plays the shipped story through from the first scene to the last, by taps on the phone, once
// per route. A route is a table of steps: what the player does and what they then see.
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/dialogue/VariableTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/content/PhoneGame.h"

namespace {

using contenttest::PhoneGame;
using ::testing::HasSubstr;

enum class Do {
    Chat,          // a: contact key; opens the chat from Messages, runs until it waits
    Say,           // a: the start of an offered answer; taps it, runs until the chat waits
    Wait,          // runs the open chat on until it waits again
    Sees,          // a: a chat line holds it
    Lines,         // a: the chat shows exactly this many lines
    NoAnswers,     // the chat offers nothing to say
    Alert,         // a: the banner's text holds it; tapping it shows b (c: the chat's story title)
    Link,          // a: a link id in the chat; tapping it shows b, then c closes it
    Post,          // a: page, b: post; the home feed and the page show the post
    Comment,       // a: the post shown last has a comment holding it
    NoComment,     // a: ... and none holding this
    Picture,       // a: gallery item; the grid shows it and tapping it opens the viewer
    SetWallpaper,  // a: gallery item; the viewer makes it the wallpaper, b: its sprite
    Wallpaper,     // a: the home screen's wallpaper sprite
    Save,          // a: slot; the save panel saves into it
    Load,          // a: slot; the load panel loads it
    SaveAndQuit,   // the settings' save and quit ends the program
    Language,      // a: a language code picked in the settings and put to use
    Restart,       // the program starts again; a: the scene it resumes in
    End,           // the end card shows; a: the next scene, which its button loads ("" last)
};

struct Step {
    Do what;
    std::string a = {};
    std::string b = {};
    std::string c = {};
};

struct Route {
    const char* name;
    std::vector<Step> steps;
};

Step chat(std::string key) {
    return {Do::Chat, std::move(key)};
}
Step say(std::string start) {
    return {Do::Say, std::move(start)};
}
Step wait() {
    return {Do::Wait};
}
Step sees(std::string text) {
    return {Do::Sees, std::move(text)};
}
Step lines(int count) {
    return {Do::Lines, std::to_string(count)};
}
Step noAnswers() {
    return {Do::NoAnswers};
}
Step alertOpensChat(std::string text, std::string title) {
    return {Do::Alert, std::move(text), "Chat Screen", std::move(title)};
}
Step alertOpens(std::string text, std::string shown) {
    return {Do::Alert, std::move(text), std::move(shown)};
}
Step link(std::string id, std::string shown, std::string close) {
    return {Do::Link, std::move(id), std::move(shown), std::move(close)};
}
Step post(std::string page, std::string name) {
    return {Do::Post, std::move(page), std::move(name)};
}
Step comment(std::string text) {
    return {Do::Comment, std::move(text)};
}
Step noComment(std::string text) {
    return {Do::NoComment, std::move(text)};
}
Step picture(std::string item) {
    return {Do::Picture, std::move(item)};
}
Step setWallpaper(std::string item, std::string sprite) {
    return {Do::SetWallpaper, std::move(item), std::move(sprite)};
}
Step wallpaper(std::string sprite) {
    return {Do::Wallpaper, std::move(sprite)};
}
Step save(int slot) {
    return {Do::Save, std::to_string(slot)};
}
Step load(int slot) {
    return {Do::Load, std::to_string(slot)};
}
Step saveAndQuit() {
    return {Do::SaveAndQuit};
}
Step language(std::string code) {
    return {Do::Language, std::move(code)};
}
Step restart(std::string scene) {
    return {Do::Restart, std::move(scene)};
}
Step end(std::string next) {
    return {Do::End, std::move(next)};
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += "\n  " + text;
    }
    return out;
}

bool anyHolds(const std::vector<std::string>& texts, const std::string& fragment) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find(fragment) != std::string::npos;
    });
}

/// Carries out one step on the game and checks what it says the player sees.
class Player {
public:
    explicit Player(PhoneGame& game) : game_(game) {}

    void play(const Step& step) {
        switch (step.what) {
            case Do::Chat:
                game_.openChat(step.a);
                break;
            case Do::Say:
                ASSERT_TRUE(game_.say(step.a))
                    << "no answer '" << step.a << "' among" << joined(game_.answers());
                break;
            case Do::Wait:
                game_.waitForChat();
                break;
            case Do::Sees:
                EXPECT_TRUE(anyHolds(game_.lines(), step.a))
                    << "no line holds '" << step.a << "' in" << joined(game_.lines());
                break;
            case Do::Lines:
                EXPECT_EQ(game_.lines().size(), std::stoul(step.a)) << joined(game_.lines());
                break;
            case Do::NoAnswers:
                EXPECT_THAT(game_.answers(), ::testing::IsEmpty());
                break;
            case Do::Alert:
                alert(step);
                break;
            case Do::Link:
                ASSERT_TRUE(game_.tapLink(step.a)) << "no link '" << step.a << "' in the chat";
                EXPECT_TRUE(game_.shown(step.b)) << "link '" << step.a << "' shows " << step.b;
                if (step.a.starts_with("http")) {
                    EXPECT_THAT(game_.engine().application().openedUrls(),
                                ::testing::Contains(step.a));
                }
                if (!step.c.empty()) {
                    game_.tap(step.c);
                    game_.run(0.5);
                }
                break;
            case Do::Post:
                game_.openApp("ZuRoze");
                EXPECT_TRUE(game_.shown("ZuRoze Screen/" + step.b)) << "the feed shows " << step.b;
                game_.tap("ZuRoze Screen/" + step.a + " Page");
                game_.run(0.5);
                post_ = "Web Pages/" + step.a + "/" + step.b;
                EXPECT_TRUE(game_.shown(post_)) << "the page shows " << step.b;
                break;
            case Do::Comment:
            case Do::NoComment:
                EXPECT_EQ(anyHolds(game_.textsBelow(post_), step.a), step.what == Do::Comment)
                    << "'" << step.a << "' under " << post_ << ":"
                    << joined(game_.textsBelow(post_));
                break;
            case Do::Picture:
                game_.openApp("Gallery");
                game_.tap("Gallery Screen/" + step.a);
                EXPECT_TRUE(game_.shown("Viewer")) << step.a << " opens the viewer";
                game_.tap("Viewer/Back");
                break;
            case Do::SetWallpaper:
                game_.openApp("Gallery");
                game_.tap("Gallery Screen/" + step.a);
                game_.tap("Viewer/Set Wallpaper");
                game_.tap("Viewer/Confirm Wallpaper");
                game_.run(0.5);
                game_.goHome();
                expectWallpaper(step.b);
                break;
            case Do::Wallpaper:
                game_.goHome();
                expectWallpaper(step.a);
                break;
            case Do::Save:
                openSettings("Save");
                game_.tap("Save Game/Slot " + step.a + "/Slot Button");
                game_.run(0.5);
                game_.goHome();
                break;
            case Do::Load:
                openSettings("Load");
                game_.run(0.1);
                game_.tap("Load Game/Slot " + step.a + "/Slot Button");
                game_.tap("Load Game/Load");
                game_.run(1.0);
                break;
            case Do::SaveAndQuit:
                openSettings("Save and Quit");
                game_.run(2.0);
                EXPECT_TRUE(game_.finished()) << "save and quit ends the program";
                break;
            case Do::Language:
                openSettings("Language");
                ASSERT_TRUE(game_.tapText(step.a)) << "the language list offers " << step.a;
                game_.tap("Settings Screen/Use This Language");
                game_.run(0.5);
                break;
            case Do::Restart:
                game_.restart();
                game_.run(1.0);
                // The game starts with the first scene; the saved story finished the scenes
                // before the one it was saved in, so their end cards lead on to it.
                for (int i = 0; i < 3 && game_.engine().activeScene().name() != step.a; ++i) {
                    finish("");
                }
                EXPECT_EQ(game_.engine().activeScene().name(), step.a) << "the game resumes there";
                break;
            case Do::End:
                finish(step.a.empty() ? "The End" : step.a);
                break;
        }
    }

private:
    void alert(const Step& step) {
        ASSERT_TRUE(game_.runUntil([&] { return game_.shown("Alert"); }, 30.0))
            << "no banner; the chat shows" << joined(game_.lines());
        const std::vector<std::string> texts = game_.textsBelow("Alert");
        EXPECT_TRUE(anyHolds(texts, step.a)) << "the banner shows" << joined(texts);
        game_.tap("Alert");
        game_.run(0.5);
        EXPECT_TRUE(game_.shown(step.b)) << "the banner '" << step.a << "' opens " << step.b;
        if (!step.c.empty()) {
            EXPECT_EQ(game_.variables().getText("Conversation"), step.c);
            game_.waitForChat();
        }
    }

    void openSettings(const std::string& button) {
        game_.openApp("Settings");
        game_.tap("Settings Screen/" + button);
        game_.run(0.5);
    }

    void expectWallpaper(const std::string& sprite) {
        auto* image = game_.get("Wallpaper").getComponent<engine::ui::Image>();
        ASSERT_NE(image->sprite, nullptr);
        EXPECT_EQ(image->sprite->name(), sprite);
    }

    /// The end card shows and its button is tapped; `next` is the scene it names and loads,
    /// "The End" for none, empty for whichever comes.
    void finish(const std::string& next) {
        ASSERT_TRUE(game_.runUntil([&] { return game_.shown("End Card"); }, 30.0))
            << "the scene shows its end";
        EXPECT_TRUE(anyHolds(game_.textsBelow("End Card"), next))
            << joined(game_.textsBelow("End Card"));
        game_.tap("End Card/Continue");
        game_.run(2.0);
        if (!next.empty() && next != "The End") {
            EXPECT_EQ(game_.engine().activeScene().name(), next) << "the next scene loads";
        }
    }

    PhoneGame& game_;
    std::string post_;
};

// The routes. Between them every answer of the story is chosen once; the choices of one scene
// change the lines of the next ones (who keeps the key, who was told what).

const Route Trusting{
    "trusting",
    {
        // Marrowgate: Anna, Bob, the fan site, Mom, a save, Theo, the load of that save.
        chat("Anna"),
        sees("Did you get off the train"),
        say("Just now."),
        alertOpensChat("Bob: are you there?", "Bob"),
        sees("lights on the pier"),
        say("I'm here."),
        sees("Three flashes"),
        say("Did you see who"),
        alertOpens("Bob shared two photos with your gallery", "Gallery Screen"),
        picture("G.Midnight"),
        picture("G.Boardwalk"),
        chat("Bob"),
        sees("Too dark"),
        link("ID", "Viewer", "Viewer/Back"),
        link("OpenGallery", "Gallery Screen", "Gallery Screen/Back"),
        chat("Bob"),
        say("I'll keep it."),
        alertOpens("ZuRoze: Harbour Lights posted about the lighthouse",
                   "Web Pages/Harbour Lights"),
        post("Harbour Lights", "26-12-27 Lights"),
        comment("Saw it from Thornlea hill"),
        noComment("Probably kids"),
        chat("Mom"),
        say("I'm fine, Mom."),
        sees("asleep on the stairs"),
        say("She never told me"),
        sees("lamp room"),
        say("Here, the old boards"),
        sees("grandfather fell"),
        save(1),
        chat("Theo"),
        say("Yes."),
        sees("Six years"),
        link("https://en.wikipedia.org/wiki/Lighthouse", "Chat Screen", ""),
        say("Bob says the lighthouse"),
        sees("Ask for Vera"),
        say("Did Mira ever mention"),
        say("No reason."),
        sees("Good luck"),
        post("Harbour Lights", "26-12-27 Lights"),
        comment("Probably kids"),
        load(1),
        post("Harbour Lights", "26-12-27 Lights"),
        noComment("Probably kids"),
        chat("Theo"),
        lines(1),
        say("Yes."),
        say("Bob says the lighthouse"),
        say("Did Mira ever mention"),
        say("No reason."),
        alertOpensChat("Anna: the bus timetable", "Anna"),
        say("Theo says Mira rented"),
        sees("Careful with him"),
        link("Timetable", "Multimedia/Timetable", "Multimedia/Timetable/Back"),
        chat("Anna"),
        say("See you"),
        end("Thornlea Scene"),
        // Thornlea: Vera's letter, Mira, a save and quit and the next start, Theo, Mom.
        chat("Vera"),
        sees("Mira's sister"),
        say("Is her room"),
        alertOpens("sealed letter", "Multimedia/Letter"),
        chat("Vera"),
        alertOpensChat("Mira: it's me", "Mira"),
        say("Mira! Where are you?"),
        say("Why didn't you call me?"),
        sees("new phone"),
        wait(),
        sees("hiding at Ashgrove"),
        sees("Bring the key"),
        saveAndQuit(),
        restart("Thornlea Scene"),
        chat("Mira"),
        sees("Bring the key"),
        chat("Theo"),
        sees("sweet old gossip"),
        say("Nothing yet."),
        say("Nothing. Why?"),
        chat("Mom"),
        say("Mira's alive."),
        sees("calling the police"),
        chat("Anna"),
        sees("You still have the key?"),
        chat("Vera"),
        sees("rascals"),
        link("ID", "Viewer", "Viewer/Back"),
        chat("Vera"),
        say("Mira texted me."),
        sees("Take my lantern"),
        end("Ashgrove Room"),
        // Ashgrove: the box opened with the kept key, the police.
        chat("Mira"),
        sees("You're in?"),
        wait(),
        sees("You kept it."),
        say("Opening it now."),
        link("Logbook", "Multimedia/Logbook", "Multimedia/Logbook/Back"),
        chat("Mira"),
        say("Why would Theo do this?"),
        sees("doesn't know we're here"),
        say("We give it to the police. Mom"),
        sees("Blue lights"),
        sees("bring Anna"),
        end(""),
        chat("Mom"),
        say("With Mira."),
        sees("grounded"),
        chat("Bob"),
        sees("police cars"),
    }};

const Route Wary{
    "wary",
    {
        // Marrowgate: a cold Anna, the key left with her, Theo told about it.
        chat("Bob"),
        sees("ask Anna at the café first"),
        noAnswers(),
        chat("Theo"),
        say("Who told you that?"),
        sees("Everyone did"),
        sees("put up a post asking"),
        noAnswers(),
        chat("Anna"),
        say("Who is asking?"),
        sees("Kettle & Rope"),
        alertOpensChat("Bob: are you there?", "Bob"),
        say("Anna told me to be careful"),
        say("And Mira was up there"),
        sees("bike"),
        alertOpens("gallery", "Gallery Screen"),
        setWallpaper("G.Dunes", "Gallery_dunes"),
        chat("Bob"),
        say("Give it to Anna."),
        sees("Kettle & Rope on my way"),
        post("Harbour Lights", "26-12-29 Missing"),
        comment("Last seen at my café"),
        noComment("Try Thornlea"),
        chat("Anna"),
        say("Bob says the lighthouse"),
        sees("nobody opens that till"),
        alertOpensChat("Missed call from home", "Mom"),
        say("Marrowgate is colder"),
        say("That sounds like her."),
        chat("Theo"),
        say("Bob says the lighthouse"),
        say("Did Mira ever mention"),
        say("Bob found a key"),
        sees("Very interesting"),
        save(2),
        restart("Marrowgate Scene"),
        wallpaper("Gallery_dunes"),
        chat("Anna"),
        say("Theo says Mira rented"),
        sees("You don't trust me"),
        say("See you"),
        end("Thornlea Scene"),
        // Thornlea: Mira is tested, Theo is told where she is, Anna brings the key.
        chat("Mira"),
        sees("not available"),
        noAnswers(),
        chat("Mom"),
        say("I'm just following a lead"),
        sees("lied about the car"),
        chat("Vera"),
        say("How did you know I was coming?"),
        sees("didn't like his voice"),
        wait(),
        alertOpensChat("Mira: it's me", "Mira"),
        say("Prove it's you."),
        sees("Biscuit"),
        say("Why didn't you call me?"),
        wait(),
        sees("Did you tell him?"),
        say("I did."),
        link("ID", "Viewer", "Viewer/Back"),
        chat("Theo"),
        say("She texted me."),
        sees("drive up tonight"),
        say("Only a letter"),
        alertOpens("ZuRoze: Harbour Lights", "Web Pages/Harbour Lights"),
        post("Harbour Lights", "26-12-31 Road"),
        chat("Anna"),
        say("Bring it to Ashgrove"),
        sees("Bob's van"),
        chat("Vera"),
        say("Mira texted me."),
        sees("Take my lantern"),
        end("Ashgrove Room"),
        // Ashgrove: Anna at the door, Theo on the road, the logbook published.
        chat("Theo"),
        sees("mill road"),
        say("The one with the lamp."),
        chat("Mira"),
        wait(),
        sees("Anna is bringing the key?"),
        chat("Anna"),
        sees("I have the key"),
        chat("Mira"),
        say("Anna's here."),
        sees("you told him where we are"),
        say("Why would Theo do this?"),
        say("We post all of it on ZuRoze."),
        alertOpens("ZuRoze: Mira Vale posted the lighthouse logbook", "Web Pages/Mira Vale"),
        post("Mira Vale", "26-12-31 Logbook"),
        comment("Three flashes. I told you all."),
        chat("Mira"),
        sees("Three thousand views"),
        end(""),
        chat("Theo"),
        say("Stay away from us"),
        sees("That page was mine"),
        chat("Bob"),
        sees("Half the town"),
    }};

const Route Alone{"alone",
                  {
                      // Marrowgate: the key given away, nothing said to Theo of it.
                      chat("Anna"),
                      say("Just now."),
                      alertOpensChat("Bob: are you there?", "Bob"),
                      say("I'm here."),
                      say("And Mira was up there"),
                      wait(),
                      say("Give it to Anna."),
                      chat("Theo"),
                      say("Yes."),
                      say("Bob says the lighthouse"),
                      say("Thanks, Theo."),
                      chat("Anna"),
                      say("Theo says Mira rented"),
                      say("See you"),
                      end("Thornlea Scene"),
                      // Thornlea: the key stays at the café.
                      chat("Vera"),
                      say("Is her room"),
                      wait(),
                      chat("Mira"),
                      say("Mira! Where are you?"),
                      say("Why didn't you call me?"),
                      wait(),
                      sees("If Anna has my key"),
                      chat("Anna"),
                      say("Keep it for now."),
                      chat("Theo"),
                      say("Nothing yet."),
                      say("Nothing. Why?"),
                      chat("Vera"),
                      say("Mira texted me."),
                      end("Ashgrove Room"),
                      // Ashgrove: the lock broken, the police in Marrowgate.
                      chat("Theo"),
                      say("Still looking."),
                      chat("Mira"),
                      alertOpens("gallery", "Gallery Screen"),
                      chat("Mira"),
                      sees("No key?"),
                      say("Done. The lock gave in"),
                      say("Why would Theo do this?"),
                      say("We take it to the police in Marrowgate"),
                      end(""),
                      chat("Anna"),
                      say("I'm at Ashgrove."),
                      // The same phone in Serbian.
                      language("sr"),
                      chat("Mom"),
                      sees("Prošla je ponoć."),
                      say("Sa Mirom."),
                      sees("kažnjena do četrdesete"),
                  }};

class Playthrough : public ::testing::TestWithParam<Route> {};

TEST_P(Playthrough, EveryStepShowsWhatItShould) {
    PhoneGame game;
    Player player(game);
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        player.play(GetParam().steps[i]);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_EQ(game.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Routes, Playthrough, ::testing::Values(Trusting, Wary, Alone),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

/// A scene, a picture its gallery shows from the start, and the wallpaper the scene begins
/// with.
struct SceneWallpaper {
    const char* scene;
    const char* item;
    const char* picture;
    const char* wallpaper;
};

class SceneReset : public ::testing::TestWithParam<SceneWallpaper> {};

TEST_P(SceneReset, PutsBackTheScenesOwnWallpaper) {
    const SceneWallpaper& c = GetParam();
    PhoneGame game;
    game.engine().loadScene(c.scene);
    game.run(1.0);
    Player player(game);
    player.play(setWallpaper(c.item, c.picture));
    game.openApp("Settings");
    game.tap("Settings Screen/Reset Row/Reset");
    game.run(0.5);
    game.tap("Reset Everything");
    game.run(0.5);
    player.play(wallpaper(c.wallpaper));
    EXPECT_EQ(game.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneReset,
                         ::testing::Values(SceneWallpaper{"Marrowgate Scene", "G.Dunes",
                                                          "Gallery_dunes", "Wallpapers_marrowgate"},
                                           SceneWallpaper{"Thornlea Scene", "G.Leaf",
                                                          "Gallery_leaf", "Wallpapers_thornlea"},
                                           SceneWallpaper{"Ashgrove Room", "G.Fig", "Gallery_fig",
                                                          "Wallpapers_room"}),
                         [](const ::testing::TestParamInfo<SceneWallpaper>& info) {
                             std::string name = info.param.scene;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
