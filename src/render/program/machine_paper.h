#pragma once

// The machine's own paper, as the system's paper settings name it.
#include "render/paper.h"

namespace render {

// The paper that libpaper names for this machine (the PAPERSIZE variable, the file PAPERCONF
// names, /etc/papersize, or libpaper's own default when they name none), as paper_of_size_name
// maps it.
Paper machine_paper();

}  // namespace render
