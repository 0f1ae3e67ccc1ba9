#include "engine/ui/TextChangeNotifier.h"

#include "engine/ui/EngineService.h"

namespace engine::ui {

TextChangeNotifier::TextChangeNotifier(Engine& /*engine*/) {}

TextChangeNotifier& TextChangeNotifier::of(Engine& engine) {
    return serviceOf<TextChangeNotifier>(engine);
}

}  // namespace engine::ui
