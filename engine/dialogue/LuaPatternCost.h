#pragma once

#include <string_view>

namespace engine {

/// An upper bound on the steps Lua's backtracking pattern matcher may take to search
/// `subject` for `pattern` from every start position, so that story code can be charged for
/// a search before it is made. Every item that repeats (`*`, `+`, `-`) may try each length up
/// to the longest run of subject bytes it matches, `?` doubles, and a balance (`%b`) or a back
/// reference may scan the rest of the subject. `anchorWorks` says whether a leading `^`
/// anchors the search (it does not in string.gmatch). A malformed pattern gets some bound;
/// the matcher itself reports it. The result may be infinite.
double patternSearchSteps(std::string_view pattern, std::string_view subject, bool anchorWorks);

}  // namespace engine
