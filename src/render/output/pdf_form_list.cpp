/*
 * Keeps the object numbers of shared forms in the order added; a form's position is both the index
 * add() returns and the number in its name, so drawing operators and resource entries agree.
 */
#include "render/output/pdf_form_list.h"

#include "render/output/pdf_syntax.h"

namespace render {

std::size_t PdfFormList::add(int object) {
  objects_.push_back(object);
  return objects_.size() - 1;
}

std::string PdfFormList::name(std::size_t index) const {
  return '/' + std::string(1, letter_) + std::to_string(index);
}

std::string PdfFormList::drawing(std::size_t index) const { return name(index) + " Do\n"; }

std::string PdfFormList::resource_entries() const {
  std::string entries;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    entries += name(i) + ' ';
    append_reference(entries, objects_[i]);
  }
  return entries;
}

}  // namespace render
