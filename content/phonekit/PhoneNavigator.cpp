/*
 * Finds, opens and closes screens by reading and setting the active flags of the listed panels.
 * open, top and goHome work on flattened, a fresh list with containers replaced by their children,
 * so a page in a container and a plain screen are treated alike. back closes what top finds, and
 * bindOpen ties an event to open.
 */
#include "content/phonekit/PhoneNavigator.h"

#include <algorithm>

#include "engine/ui/Button.h"

namespace content {

bool PhoneNavigator::isContainer(const engine::SceneObject& object) const {
    return std::any_of(containers.begin(), containers.end(),
                       [&](const auto& container) { return container.get() == &object; });
}

// With the screens Chat, Pages and Gallery, and Pages a container of P1 and P2, the result is
// Chat, P1, P2, Gallery. Handles whose object is gone are skipped.
std::vector<engine::SceneObject*> PhoneNavigator::flattened() const {
    std::vector<engine::SceneObject*> out;
    for (const auto& screen : screens) {
        engine::SceneObject* object = screen.get();
        if (object == nullptr) {
            continue;
        }
        if (!isContainer(*object)) {
            out.push_back(object);
            continue;
        }
        for (std::size_t i = 0; i < object->childCount(); ++i) {
            out.push_back(&object->child(i));
        }
    }
    return out;
}

engine::SceneObject* PhoneNavigator::top() const {
    const auto all = flattened();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // A page whose own flag is on under a hidden container is not seen, so it doesn't count as
        // the top.
        if ((*it)->activeInHierarchy()) {
            return *it;
        }
    }
    return nullptr;
}

void PhoneNavigator::open(engine::SceneObject& screen) {
    const auto all = flattened();
    auto at = std::find(all.begin(), all.end(), &screen);
    // A screen that isn't listed hides nothing; the check also keeps `at + 1` from stepping past
    // the end.
    for (auto it = at == all.end() ? all.end() : at + 1; it != all.end(); ++it) {
        (*it)->setActive(false);
    }
    if (engine::SceneObject* parent = screen.parent(); parent != nullptr && isContainer(*parent)) {
        parent->setActive(true);
    }
    screen.setActive(true);
}

void PhoneNavigator::back() {
    engine::SceneObject* screen = top();
    if (screen == nullptr) {
        return;
    }
    if (engine::SceneObject* back = screen->findChild("Header/Back")) {
        if (auto* button = back->getComponent<engine::ui::Button>();
            button != nullptr && back->activeInHierarchy()) {
            button->onClick.invoke();
            return;
        }
    }
    screen->setActive(false);
}

void PhoneNavigator::bindOpen(engine::ui::UIEvent<>& event, engine::SceneObject& screen) {
    event.bind(*this, [to = engine::Ref<engine::SceneObject>(screen)](PhoneNavigator& navigator) {
        if (engine::SceneObject* target = to.get()) {
            navigator.open(*target);
        }
    });
}

void PhoneNavigator::goHome() {
    for (engine::SceneObject* screen : flattened()) {
        screen->setActive(false);
    }
}

}  // namespace content
