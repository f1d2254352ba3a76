#pragma once
// A long list of particle states held in blocks of a fixed size, so that whoever takes the
// list over can free it block by block as it goes: a million parsed states then never stand in
// memory beside the whole list they are turned into.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace orrery {

template <class State>
class Blocks {
  public:
    // 640 KiB of 20-byte states: small beside the list they fill, few enough to index cheaply.
    static constexpr std::size_t kBlock = std::size_t{1} << 15;

    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = State;
        using difference_type = std::ptrdiff_t;
        using pointer = const State*;
        using reference = const State&;

        Iterator() = default;
        Iterator(const Blocks* list, std::size_t index) : list_(list), index_(index) {}
        const State& operator*() const { return (*list_)[index_]; }
        const State* operator->() const { return &(*list_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++index_;
            return was;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

      private:
        const Blocks* list_ = nullptr;
        std::size_t index_ = 0;
    };

    Blocks() = default;
    Blocks(std::initializer_list<State> states) {
        for (const State& s : states)
            push_back(s);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const State& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    State& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size_}; }

    void push_back(const State& s) {
        if (blocks_.empty() || blocks_.back().size() == kBlock) blocks_.emplace_back();
        blocks_.back().push_back(s);
        ++size_;
    }

    // Visits every state in order and frees each block once it is visited; the list is left
    // empty.
    template <class Visit>
    void Drain(Visit visit) {
        for (std::vector<State>& block : blocks_) {
            for (const State& s : block)
                visit(s);
            std::vector<State>().swap(block);
        }
        blocks_.clear();
        size_ = 0;
    }

  private:
    std::vector<std::vector<State>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace orrery
