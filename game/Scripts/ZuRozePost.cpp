/*
 * Drives one post from the story variables: it spawns a labelled copy of the template for each
 * comment the current chapter allows, and shows the like count with one of two hearts. Enabling
 * the object hooks the hearts if that has not happened yet, then rebuilds both displays. A click
 * on either heart flips the like variable and refreshes the likes alone. Nothing about the like is
 * stored in the component, so the variable table is the single source for it.
 */
#include "Scripts/ZuRozePost.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Scripts/TextMatching.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/dialogue/DialogueManager.h"
#include "engine/dialogue/VariableTable.h"
#include "engine/ui/Button.h"

namespace {

engine::VariableTable& storyVariables() {
    return engine::DialogueManager::instance().variables();
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Length of the run of digits at `pos`.
std::size_t digitsAt(std::string_view text, std::size_t pos) {
    std::size_t n = 0;
    while (pos + n < text.size() && isDigit(text[pos + n])) {
        ++n;
    }
    return n;
}

}  // namespace

// onEnable makes the same call; listenersAdded turns whichever comes second into a no-op, so a
// click never toggles twice.
void ZuRozePost::onCreate() {
    AddButtonListeners();
}

void ZuRozePost::onEnable() {
    AddButtonListeners();
    RefreshComments();
    RefreshLikes();
}

bool ZuRozePost::IsUnlocked() const {
    if (unlockVariable.empty()) {
        return true;
    }
    return storyVariables().getBoolean(unlockVariable);
}

void ZuRozePost::Refresh() {
    RefreshComments();
    RefreshLikes();
}

void ZuRozePost::ToggleLike() {
    const std::string name = LikedVariable();
    // The flag is written before RefreshLikes, which reads it back from the table rather than
    // taking it as an argument.
    auto& variables = storyVariables();
    variables.setBoolean(name, !variables.getBoolean(name));
    RefreshLikes();
}

std::string ZuRozePost::FormatComment(const Comment& comment) {
    return "<b>" + comment.username + ":</b> " + comment.comment;
}

std::string ZuRozePost::LikedVariable() const {
    static constexpr std::string_view cloneSuffix = " (Clone)";
    std::string name = object().name();
    // Each search resumes where the last suffix was cut, so copies of copies are handled too:
    // "Post3 (Clone) (Clone)" becomes "MF.Liked.Post3", the variable of the original.
    for (auto at = name.find(cloneSuffix); at != std::string::npos;
         at = name.find(cloneSuffix, at)) {
        name.erase(at, cloneSuffix.size());
    }
    return std::string(LikedVariablePrefix) + name;
}

// Walks the grammar by hand first, and converts only when the whole text fits it. "14.3", "-2",
// ".5", "5." and "1e2" are read; "", ".", "1e", "14.3b" and "1,5" give nullopt.
std::optional<float> ZuRozePost::parseChapter(std::string_view text) {
    text = TextMatching::trimmed(text);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t numberStart = pos;
    const std::size_t whole = digitsAt(text, pos);
    pos += whole;
    std::size_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        fraction = digitsAt(text, pos);
        pos += fraction;
    }
    // Digits are needed on at least one side of the point.
    if (whole == 0 && fraction == 0) {
        return std::nullopt;
    }
    // Remembered for the range check below, where the error code alone does not tell a number too
    // large from one too small.
    bool exponentUp = true;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            exponentUp = text[pos] == '+';
            ++pos;
        }
        const std::size_t exponent = digitsAt(text, pos);
        if (exponent == 0) {
            return std::nullopt;
        }
        pos += exponent;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    // The grammar is checked above; from_chars only converts (it takes no sign of its own).
    const std::string_view number = text.substr(numberStart);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    // from_chars leaves value untouched here, so the result is chosen by the exponent's sign:
    // "1e99" becomes infinity, "1e-99" becomes 0.
    if (error == std::errc::result_out_of_range) {
        value = exponentUp ? std::numeric_limits<float>::infinity() : 0.0f;
    } else if (error != std::errc{}) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool ZuRozePost::IsLiked() const {
    return storyVariables().getBoolean(LikedVariable());
}

void ZuRozePost::AddButtonListeners() {
    if (listenersAdded.get()) {
        return;
    }
    // Set before hooking and whether or not a heart is found: a heart assigned after this call
    // gets no listener from here.
    listenersAdded.get() = true;
    HookButton(likeButton);
    HookButton(likeButtonFilled);
}

void ZuRozePost::HookButton(const engine::Ref<engine::SceneObject>& heart) {
    if (!heart) {
        return;
    }
    auto* button = heart->getComponent<engine::ui::Button>();
    if (button == nullptr) {
        return;
    }
    // The listener holds a Ref and checks it at every click, rather than relying on a raw `this`
    // that might outlive the post.
    button->onClick.addListener([self = engine::Ref<ZuRozePost>(this)] {
        if (ZuRozePost* post = self.get()) {
            post->ToggleLike();
        }
    });
}

void ZuRozePost::RefreshComments() {
    if (!commentTemplate || !commentsParent) {
        return;
    }
    engine::SceneObject& parent = *commentsParent;
    // Runs from the last child to the first, so the indexes still to visit stay right even if
    // destroy() takes the child out at once. Children without the prefix are left alone.
    for (std::size_t i = parent.childCount(); i-- > 0;) {
        engine::SceneObject& child = parent.child(i);
        if (child.name().starts_with(SpawnedPrefix)) {
            child.destroy();
        }
    }

    // Narrowed to float to match parseChapter. Compared as a double, 14.3 would lie below the
    // float read from "14.3" (about 14.3000002), and that comment would stay hidden in its own
    // chapter.
    const auto chapter = static_cast<float>(storyVariables().getNumber("Chapter"));
    int n = 0;
    for (const Comment& comment : comments) {
        if (!IsVisible(comment, chapter)) {
            continue;
        }
        // Counts visible comments only, so the copies are named MF_Comment_1, MF_Comment_2 and so
        // on without gaps.
        ++n;
        engine::SceneObject& copy = engine().instantiate(
            *commentTemplate, &parent, std::string(SpawnedPrefix) + std::to_string(n));
        // The template is inactive, so its copy has to be switched on.
        copy.setActive(true);
        if (auto* label = copy.getComponentInChildren<engine::ui::RichLabel>(true)) {
            label->setText(FormatComment(comment));
        }
    }
}

void ZuRozePost::RefreshLikes() {
    const bool liked = IsLiked();
    if (likeNumberText) {
        // Widened before adding one, so that a count at the top of int does not overflow.
        likeNumberText->setText(std::to_string(liked ? static_cast<long long>(likes) + 1 : likes));
    }
    if (likeButton) {
        likeButton->setActive(!liked);
    }
    if (likeButtonFilled) {
        likeButtonFilled->setActive(liked);
    }
}

bool ZuRozePost::IsVisible(const Comment& comment, float chapter) {
    // Tested first because parseChapter rejects a blank text, which would log a warning for a
    // comment that is meant to show always.
    if (TextMatching::isBlank(comment.chapter)) {
        return true;
    }
    std::string text(TextMatching::trimmed(comment.chapter));
    for (char& c : text) {
        // "14,3" becomes "14.3". A text with both signs, such as "1,234.5", turns into "1.234.5"
        // and fails to parse, so its comment is shown with a warning.
        if (c == ',') {
            c = '.';
        }
    }
    if (const auto value = parseChapter(text)) {
        // Inclusive: a comment for 14.3 shows as soon as the chapter is 14.3.
        return *value <= chapter;
    }
    if (auto* running = engine::Engine::current()) {
        running->log().warning("[ZuRozePost] Can't read chapter '" + comment.chapter +
                                   "' on a comment by " + comment.username + ", showing it anyway.",
                               "ZuRozePost");
    }
    return true;
}
