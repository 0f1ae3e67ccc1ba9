/*
 * Builds the ZuRoze app: a home screen with a row of page chips above a feed, and one screen per
 * page with its bio, widget lines and post cards. buildZuRoze() makes the container for the pages
 * first, then each page through pageScreen(), which calls widgetLines() and postCard(). The feed
 * comes last, since its sources point at the post lists inside finished pages. Objects are found
 * again by name and path, so the names given here are part of how the app works.
 */
#include <string>

#include "Scripts/ChildPrefixToggler.h"
#include "Scripts/DialogueVariableTextBuilder.h"
#include "Scripts/HomeFeedAggregator.h"
#include "Scripts/ZuRozePost.h"
#include "Scripts/ZuRozePostList.h"
#include "content/phonekit/ColumnLayout.h"
#include "content/phonekit/FitToText.h"
#include "content/phonekit/PhoneNavigator.h"
#include "content/phonekit/PhoneParts.h"
#include "content/phonekit/PhoneTheme.h"
#include "content/phonekit/PhoneWidgets.h"
#include "content/phonekit/PostCommentTexts.h"
#include "content/phonekit/ScenePictures.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichLabel.h"

namespace content {

namespace ui = engine::ui;

namespace {

// Space at each side of a card in its list. On anchors stretched across, a width delta of minus
// twice this value, 24 units, gives it on both sides.
constexpr float CardInset = 12.0f;
constexpr float TextInset = 16.0f;

/// A heart button: the empty one likes, the filled one takes the like back.
ui::Button& heart(ui::Parent parent, const char* name, bool filled) {
    // Both hearts are placed on the same spot, and only the empty one starts active, so one shows
    // at a time. They span 10 to 54 units from the left, and the like count starts at 60.
    return ui::makeButton(parent, {.name = name,
                                   .anchorMin = {0.0f, 0.5f},
                                   .anchorMax = {0.0f, 0.5f},
                                   .pivot = {0.0f, 0.5f},
                                   .anchoredPosition = {TextInset - 6.0f, 0.0f},
                                   .size = ui::Vec2{44.0f, 40.0f},
                                   .active = !filled,
                                   .text = filled ? "♥" : "♡",
                                   .color = PhoneTheme::transparent,
                                   .fontSize = 30.0f,
                                   .textColor = filled ? PhoneTheme::heart : PhoneTheme::text});
}

/// One post card: who and when, the text, its picture, the hearts with the count, and the
/// comments the story's chapter has reached.
void postCard(PhoneParts& parts, ui::Parent posts, const SceneFile::Page& page,
              const SceneFile::Post& post) {
    ui::Image& card = ui::makeImage(posts, {.name = post.objectName(),
                                            .anchorMin = {0.0f, 1.0f},
                                            .anchorMax = {1.0f, 1.0f},
                                            .pivot = {0.5f, 1.0f},
                                            .size = ui::Vec2{-2.0f * CardInset, 100.0f},
                                            .color = PhoneTheme::surface,
                                            .raycastTarget = false});
    ScenePictures::roundCorners(card, 16.0f);
    // The children are stacked in the order they are created below: author, text, picture, likes,
    // comments.
    auto& column = card.object().addComponent<ColumnLayout>();
    column.padding = 14.0f;
    column.spacing = 8.0f;
    widgets::paragraph(card, "Author",
                       "<b>" + page.title + "</b>  <color=#9aa3b2>" + post.date + "</color>",
                       PhoneTheme::smallText + 2.0f, PhoneTheme::text, TextInset);
    widgets::paragraph(card, "Text", post.text, PhoneTheme::bodyText, PhoneTheme::text, TextInset);
    // A post without a picture gets no image object at all, so the column has no empty 260-unit
    // gap.
    if (!post.picture.empty()) {
        ui::makeImage(card, {.name = "Picture",
                             .anchorMin = {0.0f, 1.0f},
                             .anchorMax = {1.0f, 1.0f},
                             .pivot = {0.5f, 1.0f},
                             .size = ui::Vec2{-2.0f * TextInset, 260.0f},
                             .sprite = ScenePictures::find(parts.engine, parts.scene.scene,
                                                           "Gallery", post.picture),
                             .preserveAspect = true,
                             .raycastTarget = false});
    }
    ui::RectTransform& likes = widgets::row(card, "Likes", 40.0f);
    ui::Button& like = heart(likes, "Like", false);
    ui::Button& liked = heart(likes, "Liked", true);
    ui::RichLabel& count = widgets::text(likes, "Like Count", "0", 18.0f, PhoneTheme::mutedText,
                                         {TextInset + 44.0f, -10.0f}, {120.0f, 24.0f});
    // The comments row starts with no height and no children. The hidden label made after it is
    // the pattern for a comment; it stays outside this row, so the row holds only real comments.
    ui::RectTransform& comments = widgets::row(card, "Comments", 0.0f);
    comments.object().addComponent<ColumnLayout>().padding = 0.0f;
    ui::RichLabel& commentTemplate = widgets::paragraph(
        card, "Comment", "", PhoneTheme::smallText + 1.0f, PhoneTheme::text, TextInset);
    commentTemplate.object().setActive(false);

    auto& component = card.object().addComponent<ZuRozePost>();
    component.unlockVariable = post.unlockVariable;
    component.likes = post.likes;
    auto& commentTexts = card.object().addComponent<PostCommentTexts>();
    for (const SceneFile::Comment& comment : post.comments) {
        // A copy, because the date is added to it and the scene's data is const.
        engine::LocalizedText body = comment.text;
        if (!comment.date.empty()) {
            // The date goes on a line of its own after the text, in the default and in every
            // translation, so it does not vanish when the language changes. "Hi" dated "3 May"
            // becomes "Hi", a line break and a grey "3 May".
            const std::string dated = "\n<color=#9aa3b2>" + comment.date + "</color>";
            body.defaultText += dated;
            for (auto& [language, text] : body.translations) {
                text += dated;
            }
        }
        // Both lists grow by one in each round, so comment i of the post and bodies[i] belong
        // together. This line must stay ahead of the next one, which moves `body` away.
        component.comments.push_back({comment.user, body.defaultText, comment.chapter});
        commentTexts.bodies.push_back(std::move(body));
    }
    component.commentTemplate = commentTemplate.object();
    component.commentsParent = comments.object();
    component.likeNumberText = count;
    component.likeButton = like.object();
    component.likeButtonFilled = liked.object();
}

/// A page's widgets: lines shown by their group's variable, and lines filled from variables.
void widgetLines(ui::Parent parent, const SceneFile::Page& page) {
    ui::RectTransform& area = widgets::row(parent, "Widgets", 0.0f);
    auto& column = area.object().addComponent<ColumnLayout>();
    column.padding = 0.0f;
    column.spacing = 6.0f;
    // ChildPrefixToggler works on the children of this area, which is why a line without an
    // expression carries the widget's own name and starts hidden.
    area.object().addComponent<ChildPrefixToggler>();
    int filled = 0;
    for (const SceneFile::Widget& widget : page.widgets) {
        if (widget.expression.empty()) {
            widgets::paragraph(area, widget.name, widget.text, PhoneTheme::smallText + 2.0f,
                               PhoneTheme::accent, PhoneTheme::margin)
                .object()
                .setActive(false);
            continue;
        }
        // Lines with an expression start empty but active, and a text builder fills them. The
        // counter rises only for these: a plain widget followed by two with expressions gives
        // "Expression 1" and "Expression 2".
        ui::RichLabel& label = widgets::paragraph(area, "Expression " + std::to_string(++filled),
                                                  "", PhoneTheme::smallText + 2.0f,
                                                  PhoneTheme::mutedText, PhoneTheme::margin);
        auto& builder = label.object().addComponent<DialogueVariableTextBuilder>();
        builder.expression = widget.expression;
        builder.output = label;
    }
}

/// A person's page: the title, the bio, the widgets and the posts the story has unlocked.
engine::SceneObject& pageScreen(PhoneParts& parts, const SceneFile::Page& page) {
    // The page is created under parts.webPages, so that container must exist before the first
    // call. Its object is named page.name, which the feed sources use to find it.
    engine::SceneObject& screen =
        widgets::screen(*parts.navigator, *parts.webPages, page.name, page.title, true, true);
    engine::SceneObject& content =
        widgets::scrollList(screen, "Page", PhoneTheme::headerHeight, 0.0f);
    content.getComponent<ColumnLayout>()->spacing = 12.0f;
    if (!page.bio.defaultText.empty()) {
        widgets::paragraph(content, "Bio", page.bio, PhoneTheme::bodyText - 2.0f,
                           PhoneTheme::mutedText, PhoneTheme::margin);
    }
    widgetLines(content, page);
    // The names "Page" above and "Posts" here form the path by which buildZuRoze() looks up this
    // list; renaming one means changing the path there.
    ui::RectTransform& posts = widgets::row(content, "Posts", 0.0f);
    auto& column = posts.object().addComponent<ColumnLayout>();
    column.padding = 0.0f;
    column.spacing = 12.0f;
    posts.object().addComponent<ZuRozePostList>();
    for (const SceneFile::Post& post : page.posts) {
        postCard(parts, posts, page, post);
    }
    return screen;
}

}  // namespace

void buildZuRoze(PhoneParts& parts) {
    engine::SceneObject& home =
        widgets::screen(*parts.navigator, *parts.screens, "ZuRoze Screen", "ZuRoze");
    parts.apps["zuroze"] = &home;

    // The pages, one chip each, above the home feed.
    constexpr float ChipsHeight = 64.0f;
    ui::RectTransform& chips =
        ui::makePanel(home, {.name = "Pages",
                             .anchorMin = {0.0f, 1.0f},
                             .anchorMax = {1.0f, 1.0f},
                             .pivot = {0.5f, 1.0f},
                             .anchoredPosition = {0.0f, -PhoneTheme::headerHeight},
                             .size = ui::Vec2{0.0f, ChipsHeight}});
    // The feed starts below the header and the 64 units of chips, so the two never overlap.
    engine::SceneObject& feed =
        widgets::scrollList(home, "Feed", PhoneTheme::headerHeight + ChipsHeight, 0.0f);
    feed.getComponent<ColumnLayout>()->spacing = 12.0f;

    // This panel is the parent of all page screens. The navigator gets it both as a screen and as
    // a container, and it is set in `parts` before the loop that builds the pages.
    auto& webPages = ui::makePanel(*parts.screens, {.name = "Web Pages", .stretch = true});
    parts.webPages = &webPages.object();
    parts.navigator->screens.push_back(webPages.object());
    parts.navigator->containers.push_back(webPages.object());

    auto& aggregator = feed.addComponent<HomeFeedAggregator>();
    aggregator.feedParent = feed;
    float x = PhoneTheme::margin;
    for (const SceneFile::Page& page : parts.scene.pages) {
        engine::SceneObject& screen = pageScreen(parts, page);
        // The width is estimated from the title's length, not measured: 5 characters give 24 + 65
        // = 89 units, and the next chip starts 99 units further on. size() counts bytes, so a
        // letter outside ASCII makes the chip somewhat wider.
        const float width = 24.0f + 13.0f * static_cast<float>(page.title.size());
        ui::Button& chip = widgets::pill(chips, {.name = page.name + " Page",
                                                 .anchorMin = {0.0f, 0.5f},
                                                 .anchorMax = {0.0f, 0.5f},
                                                 .pivot = {0.0f, 0.5f},
                                                 .anchoredPosition = {x, 0.0f},
                                                 .size = ui::Vec2{width, 44.0f},
                                                 .text = page.title,
                                                 .color = PhoneTheme::raised,
                                                 .fontSize = 19.0f,
                                                 .textColor = PhoneTheme::text});
        x += width + 10.0f;
        parts.navigator->bindOpen(chip.onClick, screen);
    }
    for (const SceneFile::FeedSource& source : parts.scene.feed) {
        // A source naming a page that was not built is skipped without a message. For a page that
        // is found, the path to its posts must exist, because the result is dereferenced directly.
        if (engine::SceneObject* page = parts.webPages->findChild(source.page)) {
            aggregator.sources.push_back(
                {*page->findChild("Page/Content/Posts"), source.requiredVariable});
        }
    }
    // The feed's copies are rebuilt at every enable; the home screen enables it at each open.
    feed.setActive(true);
}

}  // namespace content
