#include "platform/registries.hpp"

#include "platform/physics.hpp"
#include "platform/rendering.hpp"
#include "platform/ui.hpp"

namespace orrery {

namespace {
template <class T>
void FileAs(Component* component, std::vector<T*>& list) {
    if (auto* match = dynamic_cast<T*>(component)) list.push_back(match);
}
}  // namespace

void Registries::Add(Component* component) {
    FileAs(component, meshes);
    FileAs(component, swarms);
    FileAs(component, lights);
    FileAs(component, trails);
    FileAs(component, particles);
    FileAs(component, lines);
    FileAs(component, cameras);
    FileAs(component, interface);
    FileAs(component, colliders);
}

}  // namespace orrery
