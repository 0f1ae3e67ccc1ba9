#include "engine/ui/ErrorText.h"

#include <stdexcept>

#include "engine/core/Ref.h"

namespace engine::ui::detail {

std::string describeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const NullReferenceError& e) {
        return std::string("NullReferenceError: ") + e.what();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace engine::ui::detail
