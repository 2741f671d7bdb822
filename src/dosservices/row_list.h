#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

// The lists that the directory routines write rows into, with slot 0 left empty and rows counted
// from 1: a caller's list of fixed size, or a list that takes room only as its rows come.
namespace dosservices {

// A list of a fixed number of slots whose room grows as they are written: a run on one file
// makes and drops one value a list, not one a slot. A slot never written reads as a value made
// by T's default constructor.
template <typename T>
class SlotList {
 public:
  explicit SlotList(std::size_t slots) : slots_(slots) {
    // Slot 0 and room for the first rows at once: the list of a few files is not moved as it
    // grows.
    filled_.reserve(std::min<std::size_t>(slots, first_room));
    if (slots > 0) filled_.resize(1);
  }

  // The number of slots, written or not.
  std::size_t size() const { return slots_; }
  // Slot `i` (below size()), made, with those before it, when it was never written.
  T& operator[](std::size_t i) {
    if (i >= filled_.size()) filled_.resize(i + 1);
    return filled_[i];
  }
  const T& operator[](std::size_t i) const {
    static const T unwritten{};
    return i < filled_.size() ? filled_[i] : unwritten;
  }
  // The slots from 0 up to the last one written (slot 0 always among them).
  auto begin() const { return filled_.begin(); }
  auto end() const { return filled_.end(); }

 private:
  static constexpr std::size_t first_room = 8;

  std::size_t slots_;
  std::vector<T> filled_;
};

// Where a routine writes its rows: an array, a vector of the size it has or a span (each as
// many slots as it holds), or a SlotList (as many as it counts).
template <typename T>
class RowList {
 public:
  RowList(std::span<T> fixed) : fixed_(fixed), slots_(fixed.size()) {}
  template <std::size_t N>
  RowList(std::array<T, N>& fixed) : RowList(std::span<T>(fixed)) {}
  RowList(std::vector<T>& fixed) : RowList(std::span<T>(fixed)) {}
  RowList(SlotList<T>& growing) : growing_(&growing), slots_(growing.size()) {}

  std::size_t size() const { return slots_; }
  // Slot `i`, below size().
  T& operator[](std::size_t i) const { return growing_ ? (*growing_)[i] : fixed_[i]; }

 private:
  std::span<T> fixed_;
  SlotList<T>* growing_ = nullptr;
  std::size_t slots_;
};

}  // namespace dosservices
