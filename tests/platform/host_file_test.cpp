/*
 * Opens real files in a temporary tree and drives HostFile through its reads, writes and close.
 * The cache is observed from outside, by changing the file under an open reader.
 */
#include "platform/host_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "support/temp_tree.h"

namespace {

using platform::HostFile;

TEST(HostFile, AnOrdinaryFileIsReadIn64KiBBlocks) {
  test_support::TempTree tree;
  tree.file("source", std::string(100'000, 'a'));
  HostFile file(::open(tree.host("source").c_str(), O_RDONLY), HostFile::Use::reading);
  ASSERT_FALSE(file.is_character_device());
  char block[512];
  ASSERT_EQ(file.read(block, sizeof block).count, 512u);
  // Changed on the host after the first read: the rest of the first 64 KiB is already cached.
  tree.file("source", std::string(100'000, 'b'));
  std::string seen(block, 512);
  for (platform::TransferResult got; (got = file.read(block, sizeof block)).count > 0;) {
    seen.append(block, got.count);
  }
  // With 64 KiB blocks, the 65,536 bytes cached by the first read stay 'a', and the other 34,464
  // come from the second fill as 'b'.
  EXPECT_EQ(seen, std::string(HostFile::cache_size, 'a') + std::string(100'000 - HostFile::cache_size, 'b'));
  EXPECT_EQ(file.close(), platform::FileFailure::none);
}

TEST(HostFile, RequestsInTheWrongDirectionFail) {
  test_support::TempTree tree;
  tree.file("source", "abc");
  HostFile reading(::open(tree.host("source").c_str(), O_RDONLY), HostFile::Use::reading);
  EXPECT_NE(reading.write("x").failure, platform::FileFailure::none);
  // Each descriptor's open mode matches its Use. Only some failure is required, not a particular
  // one.
  HostFile writing(::open(tree.host("source").c_str(), O_WRONLY), HostFile::Use::writing);
  char byte = 0;
  EXPECT_NE(writing.read(&byte, 1).failure, platform::FileFailure::none);
}

}  // namespace
