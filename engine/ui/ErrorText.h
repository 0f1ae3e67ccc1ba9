#pragma once

#include <exception>
#include <string>

namespace engine::ui::detail {

/// The text the engine log shows for an escaped exception: "NullReferenceError: ..." for a
/// missing reference, the exception's message otherwise.
std::string describeError(std::exception_ptr error);

}  // namespace engine::ui::detail
