#include "platform/process/processor_features.h"

// The C library's header is C: clang does not take its _Bool in C++, so a clang build (the fuzz
// targets') asks the compiler's query instead.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__clang__)
#if __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define PLATFORM_LIBRARY_KNOWS_FEATURES 1
#endif
#endif

namespace platform {

#if defined(PLATFORM_LIBRARY_KNOWS_FEATURES)

bool processor_has(ProcessorFeature feature) {
  switch (feature) {
    case ProcessorFeature::popcnt: return CPU_FEATURE_ACTIVE(POPCNT);
    case ProcessorFeature::avx2: return CPU_FEATURE_ACTIVE(AVX2);
    case ProcessorFeature::bmi1: return CPU_FEATURE_ACTIVE(BMI1);
    case ProcessorFeature::bmi2: return CPU_FEATURE_ACTIVE(BMI2);
    case ProcessorFeature::avx512f: return CPU_FEATURE_ACTIVE(AVX512F);
    case ProcessorFeature::avx512bw: return CPU_FEATURE_ACTIVE(AVX512BW);
    case ProcessorFeature::avx512vbmi: return CPU_FEATURE_ACTIVE(AVX512_VBMI);
    case ProcessorFeature::avx512vbmi2: return CPU_FEATURE_ACTIVE(AVX512_VBMI2);
  }
  return false;
}

#elif (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)

// A C library without the table: the compiler's own query, which asks the processor once, when
// the program starts.
bool processor_has(ProcessorFeature feature) {
  __builtin_cpu_init();
  switch (feature) {
    case ProcessorFeature::popcnt: return __builtin_cpu_supports("popcnt");
    case ProcessorFeature::avx2: return __builtin_cpu_supports("avx2");
    case ProcessorFeature::bmi1: return __builtin_cpu_supports("bmi");
    case ProcessorFeature::bmi2: return __builtin_cpu_supports("bmi2");
    case ProcessorFeature::avx512f: return __builtin_cpu_supports("avx512f");
    case ProcessorFeature::avx512bw: return __builtin_cpu_supports("avx512bw");
    case ProcessorFeature::avx512vbmi: return __builtin_cpu_supports("avx512vbmi");
    case ProcessorFeature::avx512vbmi2: return __builtin_cpu_supports("avx512vbmi2");
  }
  return false;
}

#else

bool processor_has(ProcessorFeature) { return false; }

#endif

}  // namespace platform
