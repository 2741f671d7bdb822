// Offered to callers of the DOS-call interface; the program itself does not call it.
// Kept, with its tests, as part of that interface.
#pragma once

#include <cstdint>

#include "dosservices/module.h"

namespace dosservices {

// Sectors per cluster, bytes per sector, free clusters and clusters of `drive` (0 the default
// drive, 1 A, 2 B, 3 C, ...). A drive that is not valid sets sectors to -1 and leaves the other
// three as they were. An error caught by the module trap leaves all four as they were.
void GETDISKFREE(DosServices& module, std::int16_t drive, double& sectors, double& bytes,
                 double& free, double& total);

}  // namespace dosservices
