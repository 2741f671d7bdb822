#include "platform/process/processor_features.h"

#include <gtest/gtest.h>

namespace {

using platform::ProcessorFeature;

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)

// The C library's table and the processor, asked by the compiler's own query, agree on every
// feature, so that no feature is read from another's place in the table.
TEST(ProcessorFeatures, AgreeWithTheProcessorItself) {
  __builtin_cpu_init();
  struct Case {
    ProcessorFeature feature;
    bool processor_says;
    const char* name;
  };
  const Case cases[] = {
      {ProcessorFeature::popcnt, __builtin_cpu_supports("popcnt") != 0, "popcnt"},
      {ProcessorFeature::avx2, __builtin_cpu_supports("avx2") != 0, "avx2"},
      {ProcessorFeature::bmi1, __builtin_cpu_supports("bmi") != 0, "bmi1"},
      {ProcessorFeature::bmi2, __builtin_cpu_supports("bmi2") != 0, "bmi2"},
      {ProcessorFeature::avx512f, __builtin_cpu_supports("avx512f") != 0, "avx512f"},
      {ProcessorFeature::avx512bw, __builtin_cpu_supports("avx512bw") != 0, "avx512bw"},
      {ProcessorFeature::avx512vbmi, __builtin_cpu_supports("avx512vbmi") != 0, "avx512vbmi"},
      {ProcessorFeature::avx512vbmi2, __builtin_cpu_supports("avx512vbmi2") != 0, "avx512vbmi2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::processor_has(c.feature), c.processor_says) << c.name;
  }
}

#else

TEST(ProcessorFeatures, NoneOnOtherProcessors) {
  EXPECT_FALSE(platform::processor_has(ProcessorFeature::avx2));
}

#endif

}  // namespace
