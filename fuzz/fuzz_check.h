#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant in a fuzz target: says which, where, and aborts, which the fuzzer reports
// as a finding together with the input that caused it.
#define FUZZ_CHECK(condition)                                                                \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (false)
