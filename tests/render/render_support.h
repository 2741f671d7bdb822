#pragma once

// Helpers for the renderer's tests: streams run through the interpreter, files of the test data.
#include <string>
#include <vector>

#include "render/page.h"
#include "render/pcl/interpreter.h"

namespace render_support {

// Every page the interpreter ejects for `stream`, on letter paper unless said otherwise.
std::vector<render::Page> pages_of(const std::string& stream,
                                   render::Paper paper = render::Paper::letter);

// A file below tests/render/data, whole.
std::string data_file(const std::string& relative);
std::string data_path(const std::string& relative);

}  // namespace render_support
