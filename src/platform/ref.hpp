#pragma once
// Weak references between engine objects. Every object owns a slot in one handle table; a
// destroyed object bumps its slot's generation, so an old handle then tests as gone instead of
// dangling. Single-threaded by design: everything runs on the frame thread.
#include <cstdint>

namespace orrery {

class Object {
  public:
    Object();
    Object(const Object&);  // a copy is a new object with a handle of its own
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    std::uint32_t HandleIndex() const { return handleIndex_; }
    std::uint32_t HandleGeneration() const { return handleGeneration_; }

  private:
    std::uint32_t handleIndex_;
    std::uint32_t handleGeneration_;
};

namespace detail {
Object* Resolve(std::uint32_t index, std::uint32_t generation);
// Free slots are handed out lowest first again, as in a fresh process when nothing is alive;
// old handles stay gone.
void ResetHandleOrder();
}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* object) {  // NOLINT: implicit, a reference is made from a pointer as often as read
        if (object) {
            index_ = object->HandleIndex();
            generation_ = object->HandleGeneration();
        }
    }
    T* get() const { return static_cast<T*>(detail::Resolve(index_, generation_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }

  private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace orrery
