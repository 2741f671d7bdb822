#pragma once

#include <type_traits>
#include <utility>

namespace support {

// Puts `replacement` in the place of one part of a machine (its host files, its interrupts, its
// tree...) for the life of the object; the part before comes back afterwards.
template <class T>
class ScopedPart {
 public:
  ScopedPart(T*& place, std::type_identity_t<T>& replacement)
      : place_(place), previous_(std::exchange(place, &replacement)) {}
  ~ScopedPart() { place_ = previous_; }
  ScopedPart(const ScopedPart&) = delete;
  ScopedPart& operator=(const ScopedPart&) = delete;

 private:
  T*& place_;
  T* previous_;
};

}  // namespace support
