#include "frontend/db.hpp"

#include "platform/world.hpp"

namespace orrery {

DB* DB::DataBase() {
    SceneObject* persistent = World::Current().Find("Persistent");
    return persistent ? persistent->GetComponent<DB>() : nullptr;
}

// The database itself is not written yet: these are the places where the counts arrive.
void DB::AddObjects(int, int, int) {}
void DB::AddBlackHole() {}

}  // namespace orrery
