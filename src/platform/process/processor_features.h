#pragma once

// What the processor offers beyond the instructions every build may use, as the C library found
// out while it loaded the program. Asking the C library reads a table it already holds; asking
// the processor (cpuid) at every start took longer than listing a small file, since on a virtual
// machine each such question stops the guest.
namespace platform {

enum class ProcessorFeature {
  popcnt,
  avx2,
  bmi1,
  bmi2,
  avx512f,
  avx512bw,
  avx512vbmi,
  avx512vbmi2
};

// True when the processor has `feature` and the system lets programs use it (the registers it
// needs are saved on a switch). False on other processors.
bool processor_has(ProcessorFeature feature);

}  // namespace platform
