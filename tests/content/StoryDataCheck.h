#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/phonekit/SceneFile.h"
#include "engine/dialogue/StoryDatabase.h"

namespace contenttest {

/// One story scene as the game ships it: its scene file and the story database beside it,
/// both read without error, and the names they are known by in messages.
struct SceneData {
    std::string sceneFileName;
    std::string storyFileName;
    content::SceneFile scene;
    engine::StoryDatabase story;
};

/// What is wrong with one scene's data, each problem as "<file>: <place>: <reason>", in
/// the order found; empty when nothing is. It finds what neither reader can see alone:
///
/// - a variable used (in a condition, a script, an unlock or feed variable, a widget, the
///   scene end, "Chapter" for comments by chapter) that the story does not declare;
/// - a contact whose conversation the story lacks, and a conversation that no contact and
///   no link from a reached conversation leads to;
/// - a link in a text to a panel the scene does not have, an inline picture that is not a
///   gallery picture of the scene (or names none), an alert whose text leads nowhere;
/// - a picture or a track that is not on disk under `contentRoot` (the folder holding
///   pictures/ and music/);
/// - a line or a text-table field without its text in each of the story's languages (the
///   first language is the default text's).
std::vector<std::string> checkStoryData(const SceneData& data,
                                        const std::filesystem::path& contentRoot);

}  // namespace contenttest
