#pragma once
// Named operations of a scene, as a scene editor binds a control to one. Each controller keeps
// one table from names to its operations; its buttons, the lab's calls and the tests all reach
// the operations through that table.
#include <string_view>

#include "platform/component.hpp"
#include "platform/ui.hpp"

namespace orrery {

template <class Target>
struct ControlBinding {
    std::string_view name;
    void (Target::*operation)();
};

class ControlTarget : public Component {
  public:
    // Calls the operation bound to that name; false when none is.
    virtual bool CallControl(std::string_view name) = 0;
};

template <class Target, std::size_t N>
bool CallBinding(Target& target, const ControlBinding<Target> (&table)[N], std::string_view name) {
    for (const ControlBinding<Target>& binding : table) {
        if (binding.name != name) continue;
        (target.*binding.operation)();
        return true;
    }
    return false;
}

// Presses of the button call the target's operation named by the button's action.
inline void BindControl(Button& button, ControlTarget& target) {
    button.onClick = [ref = Ref<ControlTarget>(&target), action = button.action] {
        if (ref) ref->CallControl(action);
    };
}

}  // namespace orrery
