#pragma once

#include <utility>

// The seam through which tests put a replacement in place of a real host service. Each service
// keeps one Replaceable in its .cpp file behind its own named functions.
namespace platform {

template <class T>
class Replaceable {
 public:
  // `real` gives the real instance; it is called only while nothing is installed.
  constexpr explicit Replaceable(T& (*real)()) : real_(real) {}

  // The instance in force: the installed replacement, else the real one.
  T& current() const { return installed_ ? *installed_ : real_(); }

  // Puts `replacement` in force (nullptr: the real one again); returns the replacement that was
  // installed before (nullptr for the real one).
  T* install(T* replacement) { return std::exchange(installed_, replacement); }

 private:
  T& (*real_)();
  T* installed_ = nullptr;
};

// Keeps `replacement` in force through the service's `install` function for the life of the
// object, and puts back what was in force before.
template <class T, T* (*install)(T*)>
class ScopedReplacement {
 public:
  explicit ScopedReplacement(T& replacement) : previous_(install(&replacement)) {}
  ~ScopedReplacement() { install(previous_); }
  ScopedReplacement(const ScopedReplacement&) = delete;
  ScopedReplacement& operator=(const ScopedReplacement&) = delete;

 private:
  T* previous_;
};

}  // namespace platform
