#pragma once

#include <string>

#include "engine/dialogue/StoryDatabase.h"
#include "engine/ui/UiBuilder.h"

namespace content {

class PhoneNavigator;

/// Small builders of the phone's look, shared by the apps: screens with a header, scrolling
/// lists, texts and buttons in the phone's theme.
namespace widgets {

/// A full-screen app screen under the status bar, hidden, with a "Header" holding the title
/// and (with `back`) a "Back" button that hides the screen; the navigator learns about it
/// unless it lies in a container. Gives the screen.
engine::SceneObject& screen(PhoneNavigator& navigator, engine::ui::Parent parent,
                            const std::string& name, const std::string& title, bool back = true,
                            bool inContainer = false);
/// The "Back" button of a screen made by `screen`.
engine::ui::Button& backButton(engine::SceneObject& screen);

/// Stretches `rect` over its parent, less `top` canvas units above and `bottom` below.
void fillBetween(engine::ui::RectTransform& rect, float top, float bottom);

/// A scrolling list filling `parent` between `top` and `bottom` canvas units from its edges:
/// a "Viewport" (with a ScrollView) over a "Content" column (ColumnLayout, fitted height).
/// Gives the content, where the list's items go.
engine::SceneObject& scrollList(engine::ui::Parent parent, const std::string& name, float top,
                                float bottom, bool followEnd = false);

/// A scrolling list of rows filling a screen below its header, the rows 2 canvas units apart.
/// Gives the content, where the rows go.
engine::SceneObject& rowList(engine::ui::Parent screen, const std::string& name);

/// A rich label in the theme: `size` wide, anchored at the top-left of its parent.
engine::ui::RichLabel& text(
    engine::ui::Parent parent, const std::string& name, const std::string& content, float fontSize,
    engine::ui::Color color, engine::ui::Vec2 position, engine::ui::Vec2 size,
    engine::ui::LabelAlignment alignment = engine::ui::LabelAlignment::TopLeft);
/// A line of text stretched across its parent, `left` and `right` canvas units in from its
/// edges, `top` below its top edge.
engine::ui::RichLabel& line(
    engine::ui::Parent parent, const std::string& name, const std::string& content, float fontSize,
    engine::ui::Color color, float left, float top, float right, float height,
    engine::ui::LabelAlignment alignment = engine::ui::LabelAlignment::TopLeft);
/// A full-width line of text whose height follows its text (FitToText), for columns.
engine::ui::RichLabel& paragraph(engine::ui::Parent parent, const std::string& name,
                                 const std::string& content, float fontSize,
                                 engine::ui::Color color, float inset);
/// A paragraph of a localized text: it shows the text in the story's current language and
/// follows every change of the language.
engine::ui::RichLabel& paragraph(engine::ui::Parent parent, const std::string& name,
                                 const engine::LocalizedText& content, float fontSize,
                                 engine::ui::Color color, float inset);
/// A rounded button with a centred caption.
engine::ui::Button& pill(engine::ui::Parent parent, const engine::ui::ButtonSettings& settings);
/// A row of a column: full width, `height` tall, anchored at the top.
engine::ui::RectTransform& row(engine::ui::Parent parent, const std::string& name, float height);

}  // namespace widgets
}  // namespace content
