#include "platform/ref.hpp"

#include <algorithm>
#include <functional>
#include <vector>

namespace orrery {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Slot 0 is never handed out, so a default handle always resolves to nothing.
struct HandleTable {
    std::vector<Slot> slots{1};
    std::vector<std::uint32_t> free;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

std::uint32_t Acquire(Object* object) {
    HandleTable& table = Table();
    std::uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].object = object;
    return index;
}

}  // namespace

Object::Object()
    : handleIndex_(Acquire(this)), handleGeneration_(Table().slots[handleIndex_].generation) {}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    Slot& slot = Table().slots[handleIndex_];
    slot.object = nullptr;
    ++slot.generation;
    Table().free.push_back(handleIndex_);
}

namespace detail {
Object* Resolve(std::uint32_t index, std::uint32_t generation) {
    if (index == 0) return nullptr;
    const Slot& slot = Table().slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

void ResetHandleOrder() {
    std::vector<std::uint32_t>& free = Table().free;
    std::sort(free.begin(), free.end(), std::greater<>());
}
}  // namespace detail

}  // namespace orrery
