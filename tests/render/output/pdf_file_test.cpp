#include "render/output/pdf_file.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

namespace {

// A small file made through `helpers` helper threads. When `hold` is set, the first page's
// stream stays on its helper until every object after it has been made, as a slow helper
// would keep it.
std::string written(unsigned helpers, bool hold) {
  std::promise<void> release;
  const std::shared_future<void> released = release.get_future().share();
  if (!hold) release.set_value();
  std::string pdf;
  render::PdfFile file(
      [&pdf](const unsigned char* bytes, std::size_t size) {
        pdf.append(reinterpret_cast<const char*>(bytes), size);
        return true;
      },
      helpers);
  const int first_page = file.reserve(), catalog = file.reserve(), page = file.reserve(),
            form = file.reserve(), second_page = file.reserve(), info = file.reserve();
  file.stream_soon(first_page, "", "0 0 m", [released](std::string& data) {
    released.wait();
    data += " 10 10 l S";
  });
  file.object(catalog, "<</Type/Catalog>>");
  file.packed_object(page, "<</Type/Page>>");
  file.stream(form, "/Type/XObject/Subtype/Form", "0.9 g 0 0 10 10 re f");
  file.stream_soon(second_page, "", "1 1 m 2 2 l S");
  file.object(info, "<</Title(t)>>");
  if (hold) release.set_value();
  EXPECT_TRUE(file.finish(catalog, info, "00112233445566778899AABBCCDDEEFF"));
  return pdf;
}

// However long a helper takes, the objects go out in the order they were made: the file is the
// one written without helpers, byte for byte.
TEST(PdfFile, ObjectsGoOutInTheOrderTheyWereMadeWhateverTheHelpersTiming) {
  const std::string alone = written(0, false);
  std::size_t last = 0;
  for (const char* object : {"1 0 obj", "2 0 obj", "4 0 obj", "5 0 obj", "6 0 obj", "7 0 obj"}) {
    const std::size_t at = alone.find(object);
    ASSERT_NE(at, std::string::npos) << object;
    EXPECT_GT(at, last) << object;
    last = at;
  }
  EXPECT_EQ(written(1, true), alone);
  EXPECT_EQ(written(3, true), alone);
  EXPECT_EQ(written(3, false), alone);
}

}  // namespace
