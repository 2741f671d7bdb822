#include "render/program/machine_paper.h"

#include <paper.h>

#include <cstdlib>
#include <string>

namespace render {

Paper machine_paper() {
  char* const named = systempapername();  // allocated for the caller; none when nothing is set
  std::string name = named ? named : "";
  std::free(named);
  if (name.empty() && defaultpapername()) name = defaultpapername();
  return paper_of_size_name(name);
}

}  // namespace render
