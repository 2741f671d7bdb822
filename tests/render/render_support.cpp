/*
 * Runs a whole print stream through a render::Interpreter and gathers copies of its pages, and
 * reads test data files found below the PRNBAR_SOURCE_DIR tree.
 */
#include "render/render_support.h"

#include <fstream>
#include <iterator>

namespace render_support {

std::vector<render::Page> pages_of(const std::string& stream, render::Paper paper) {
  std::vector<render::Page> pages;
  render::Interpreter interpreter(paper,
                                  [&pages](const render::Page& page) { pages.push_back(page); });
  interpreter.feed(reinterpret_cast<const unsigned char*>(stream.data()), stream.size());
  interpreter.finish();
  return pages;
}

std::string data_path(const std::string& relative) {
  return std::string(PRNBAR_SOURCE_DIR) + "/tests/render/data/" + relative;
}

std::string data_file(const std::string& relative) {
  // Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty string.
  std::ifstream in(data_path(relative), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace render_support
