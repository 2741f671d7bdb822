#pragma once

// Forms that pages share, named in the document's resources by a letter and their number in
// the order written: /B0, /B1... for one kind of form, /H0... for another.
#include <string>
#include <vector>

namespace render {

class PdfFormList {
 public:
  explicit PdfFormList(char letter) : letter_(letter) {}

  std::size_t size() const { return objects_.size(); }
  // Adds the form written as `object`; returns its number.
  std::size_t add(int object);
  // The operator that draws form `index` where the content stream is: /B0 Do.
  std::string drawing(std::size_t index) const;
  // The resources' /XObject dictionary entries of the forms.
  std::string resource_entries() const;

 private:
  std::string name(std::size_t index) const;

  char letter_;
  std::vector<int> objects_;
};

}  // namespace render
