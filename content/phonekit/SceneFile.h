#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogue/StoryLoader.h"

namespace engine {
class Log;
}

namespace content {

/// One fault of a scene file: the file, the place ("contact 'Anna'") and the reason.
using SceneFileError = engine::StoryError;

/// A scene file as read: the data the phone kit builds one story scene's phone from. The
/// format and its rules are in docs/scene-format.md; every record here is one object there.
/// The texts shown to the player (posts, comments, bios, widget lines, panel titles and texts) are
/// localized as the story's texts are; their language codes are the story's to check.
struct SceneFile {
    struct Contact {
        /// The word an alert names; the contact button is "<key>_Chat".
        std::string key;
        std::string name;
        /// The story conversation the contact's chat plays.
        std::string conversation;
    };

    struct Comment {
        std::string user;
        engine::LocalizedText text;
        /// Empty: always shown.
        std::string chapter;
        std::string date;
    };

    struct Post {
        std::string name;
        /// "yy-MM-dd" or empty.
        std::string date;
        engine::LocalizedText text;
        std::string picture;
        std::string unlockVariable;
        int likes = 0;
        std::vector<Comment> comments;

        /// The post object's name, "<date> <name>" for a dated post: the feed orders by it
        /// and the like variable is "MF.Liked." + it.
        std::string objectName() const { return date.empty() ? name : date + " " + name; }
    };

    /// A page part: a line shown by its group's variable (name and text), or one filled from
    /// an expression.
    struct Widget {
        std::string name;
        engine::LocalizedText text;
        std::string expression;
    };

    struct Page {
        std::string name;
        std::string title;
        engine::LocalizedText bio;
        std::vector<Post> posts;
        std::vector<Widget> widgets;
    };

    struct FeedSource {
        std::string page;
        std::string requiredVariable;
    };

    struct GalleryItem {
        std::string unlockVariable;
        std::string picture;
    };

    struct Multimedia {
        std::string name;
        /// The panel's heading; the name when the file gives none.
        engine::LocalizedText title;
        engine::LocalizedText text;
        std::string picture;
    };

    struct AlertRule {
        enum class Target { App, Page, Chat, Multimedia };
        std::string keyword;
        Target target = Target::App;
        /// The app ("gallery"), page, contact key or panel the rule opens.
        std::string name;
    };

    struct End {
        /// One of the two is set.
        std::string variable;
        std::string condition;
        /// The next scene's name, or LastSceneMark.
        std::string next;
        bool isLast() const { return next == LastSceneMark; }
    };

    static constexpr std::string_view LastSceneMark = "the end";
    static constexpr std::string_view DefaultStoreAddress =
        "https://store.steampowered.com/search/?term=phonestory";

    std::string scene;
    std::string title;
    /// The story database's file name, beside the scene file.
    std::string story;
    std::string wallpaperFolder = "Wallpapers";
    std::string defaultWallpaper;
    std::vector<Contact> contacts;
    std::vector<Page> pages;
    std::vector<FeedSource> feed;
    std::vector<GalleryItem> gallery;
    std::vector<Multimedia> multimedia;
    std::vector<std::string> playlist;
    std::vector<AlertRule> alerts;
    std::string store{DefaultStoreAddress};
    std::optional<End> end;

    const Page* findPage(std::string_view name) const;
    const Contact* findContact(std::string_view key) const;
    const Multimedia* findMultimedia(std::string_view name) const;
};

/// The outcome of reading a scene file. A scene comes only with a file without any error; a
/// file with errors is never used in part.
struct SceneFileResult {
    std::optional<SceneFile> scene;
    /// Every error found, in file order (the checks across the file come last).
    std::vector<SceneFileError> errors;

    bool ok() const { return scene.has_value(); }
};

/// Reads a scene file's text. `fileName` ("marrowgate.scene.json") names the file in errors;
/// the story file defaults to it with ".scene.json" replaced by ".json". Every error is also
/// logged with the file as context. Never throws for bad input.
SceneFileResult readSceneFile(std::string_view jsonText, std::string_view fileName,
                              engine::Log& log);
/// Reads the file; one that cannot be read is one error. Errors name the file by its name
/// alone.
SceneFileResult readSceneFile(const std::filesystem::path& path, engine::Log& log);

}  // namespace content
