#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RichLabel.h"

/// One post on the fan site: whether the story has unlocked it, the player's like (kept in
/// the story variable `LikedVariable`, shown as a count with an empty or a filled heart) and
/// the comments whose chapter the story has reached.
///
/// Every enable rebuilds the comments and refreshes the like display; nothing watches the
/// variables. A copy of a post (the home feed makes them) is a post of its own: it hooks its
/// own hearts and shares the like variable of its source as long as it bears the same name.
class ZuRozePost : public engine::Component {
    PHONESTORY_COMPONENT(ZuRozePost)
public:
    /// One comment under the post.
    struct Comment {
        /// Shown in bold before the body.
        std::string username;
        /// The body; may span several lines.
        std::string comment;
        /// The chapter from which the comment shows, a decimal number such as "14.3" (a comma
        /// serves as the decimal point too); empty or blank: always shown.
        std::string chapter;
    };

    /// Name prefix of the comment copies; every child of `commentsParent` that bears it is
    /// destroyed at each rebuild.
    static constexpr std::string_view SpawnedPrefix = "MF_Comment_";
    /// Prefix of the like variables.
    static constexpr std::string_view LikedVariablePrefix = "MF.Liked.";

    /// Boolean story variable that unlocks the post; empty: always unlocked.
    std::string unlockVariable;
    /// Count shown while the player does not like the post; a like shows one more.
    int likes = 0;
    /// The comments in display order.
    std::vector<Comment> comments;
    /// Inactive object copied once per visible comment; its first rich-text label (inactive
    /// ones included) receives the comment's text.
    engine::Ref<engine::SceneObject> commentTemplate;
    /// Where the comment copies go, as its last children.
    engine::Ref<engine::SceneObject> commentsParent;
    engine::Ref<engine::ui::RichLabel> likeNumberText;
    /// The empty heart (carries a button); active while the post is not liked.
    engine::Ref<engine::SceneObject> likeButton;
    /// The filled heart (carries a button); active while the post is liked.
    engine::Ref<engine::SceneObject> likeButtonFilled;

    void onCreate() override;
    void onEnable() override;

    /// True when `unlockVariable` is empty (the table is not read), else that variable read
    /// as a boolean (unset: false).
    bool IsUnlocked() const;
    /// Rebuilds the comments, then the like display.
    void Refresh();
    /// Likes the post when it is not liked, unlikes it when it is; refreshes the like display.
    void ToggleLike();
    /// "<b>" + username + ":</b> " + comment.
    static std::string FormatComment(const Comment& comment);

    /// "MF.Liked." + this object's name with every " (Clone)" removed.
    std::string LikedVariable() const;

    /// A chapter text read as the invariant culture reads a float: white space around, a
    /// leading sign, a decimal point and an exponent allowed; nothing else.
    static std::optional<float> parseChapter(std::string_view text);

private:
    bool IsLiked() const;
    void AddButtonListeners();
    void HookButton(const engine::Ref<engine::SceneObject>& heart);
    void RefreshComments();
    void RefreshLikes();
    static bool IsVisible(const Comment& comment, float chapter);

    /// A copy hooks its own hearts.
    engine::NotCopied<bool> listenersAdded;
};
