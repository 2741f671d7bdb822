#include "platform/port/named_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <string>

#include "render/render_support.h"
#include "support/runs/port_streams.h"
#include "support/temp_dir.h"

// A target the user names is followed, never replaced: through a symbolic link the file it
// leads to gets the job and the link stays; an open file that a link stands for (/dev/stdout,
// /dev/fd/N) is written in place, and nothing is made beside the link or the file.
namespace {

using platform::FileFailure;
using platform::PortOpening;
using support::Names;
using support::names_in;
using support::open_target;

// Everything that comes out of the reading end `fd` until its end, read meanwhile.
std::future<std::string> read_to_end(int fd) {
  return std::async(std::launch::async, [fd] {
    std::string bytes;
    char block[4096];
    for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;)
      bytes.append(block, static_cast<std::size_t>(got));
    ::close(fd);
    return bytes;
  });
}

void deliver(PortOpening& port, const std::string& job) {
  ASSERT_EQ(port.failure, FileFailure::none);
  ASSERT_EQ(port.file->write(job).failure, FileFailure::none);
  ASSERT_EQ(port.file->close(), FileFailure::none);
}

const std::string stream = render_support::data_file("features/stream.pcl");

TEST(NamedTarget, ALinkedFileGetsTheJobAndTheLinkStays) {
  struct Case {
    const char* form;      // the setting, before the link's path
    const char* link;      // the link, in the scratch directory
    const char* leads_to;  // what the link says
    const char* file;      // the file that gets the job
  };
  const Case table[] = {
      {"", "out.lpt", "real.lpt", "real.lpt"},
      {"", "out.lpt", "sub/real.lpt", "sub/real.lpt"},
      {"", "out.lpt", "chain.lpt", "sub/real.lpt"},        // a link to a link
      {"", "out.lpt", "sub/new.lpt", "sub/new.lpt"},       // dangling: the job makes its file
      {"", "out.lpt", "far/../real.lpt", "sub/real.lpt"},  // ".." after a link: where it leads
      {"pdf:", "link.pdf", "real.pdf", "real.pdf"},
      {"pdf:", "link.pdf", "sub/real.pdf", "sub/real.pdf"},
      {"pdf:a4:", "link.pdf", "sublink/real.pdf", "sub/real.pdf"},  // a linked directory on the way
  };
  for (const Case& c : table) {
    const support::TempDir dir;
    dir.file("real.lpt", "old");
    dir.file("real.pdf", "old");
    dir.file("sub/real.lpt", "old");
    dir.file("sub/real.pdf", "old");
    std::filesystem::create_symlink("sub/real.lpt", dir.path() / "chain.lpt");
    std::filesystem::create_directory_symlink("sub", dir.path() / "sublink");
    dir.directory("sub/deeper");
    std::filesystem::create_directory_symlink("sub/deeper", dir.path() / "far");
    std::filesystem::create_symlink(c.leads_to, dir.path() / c.link);
    const Names before = names_in(dir.path());
    const Names before_sub = names_in(dir.path() / "sub");
    const bool pdf = std::string(c.form).starts_with("pdf:");

    PortOpening port = open_target(c.form + dir.host(c.link));
    deliver(port, pdf ? stream : "job");
    EXPECT_EQ(std::filesystem::read_symlink(dir.path() / c.link), c.leads_to)
        << c.form << c.leads_to;
    const std::string got = dir.read(c.file);
    if (pdf) {
      EXPECT_EQ(got.rfind("%PDF-", 0), 0u) << c.form << c.leads_to;
    } else {
      EXPECT_EQ(got, "job") << c.leads_to;
    }
    // No work file or spool is left, and no file is made but the one the link leads to.
    Names sub = before_sub;
    if (!std::count(sub.begin(), sub.end(), "new.lpt") && std::string(c.file) == "sub/new.lpt")
      sub.push_back("new.lpt");
    std::sort(sub.begin(), sub.end());
    EXPECT_EQ(names_in(dir.path()), before) << c.form << c.leads_to;
    EXPECT_EQ(names_in(dir.path() / "sub"), sub) << c.form << c.leads_to;
    for (const char* untouched : {"real.lpt", "real.pdf", "sub/real.lpt", "sub/real.pdf"}) {
      if (std::string(untouched) != c.file) {
        EXPECT_EQ(dir.read(untouched), "old") << untouched;
      }
    }
  }
}

// A link in a scratch directory to this process's descriptor of a pipe is that pipe, as
// /dev/stdout is standard output: the job or its drawing arrives there, in place.
TEST(NamedTarget, ALinkToAnOpenDescriptorIsWrittenInPlace) {
  for (const char* form : {"", "pdf:", "pdf:letter:"}) {
    const support::TempDir dir;
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    std::future<std::string> arrived = read_to_end(ends[0]);
    std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), dir.path() / "out");
    PortOpening port = open_target(form + dir.host("out"));
    ::close(ends[1]);  // the port holds an opening of its own
    const bool pdf = *form != '\0';
    deliver(port, pdf ? stream : "job");
    port.file.reset();
    const std::string got = arrived.get();
    if (pdf) {
      EXPECT_EQ(got.rfind("%PDF-", 0), 0u) << form;
      EXPECT_EQ(got.substr(got.size() - 6), "%%EOF\n") << form;
    } else {
      EXPECT_EQ(got, "job");
    }
    EXPECT_EQ(names_in(dir.path()), Names{"out"}) << form;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "out"));
  }
}

// Standard output redirected to a file keeps its place in it: what came before stays.
TEST(NamedTarget, AnOpenOrdinaryFileIsWrittenAtItsOffset) {
  const support::TempDir dir;
  const int fd = ::open(dir.host("log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "before;", 7), 7);
  std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(fd), dir.path() / "out");
  PortOpening port = open_target(dir.host("out"));
  deliver(port, "job;");
  ASSERT_EQ(::write(fd, "after", 5), 5);
  ::close(fd);
  EXPECT_EQ(dir.read("log"), "before;job;after");
  EXPECT_EQ(names_in(dir.path()), (Names{"log", "out"}));
}

// A socket that listens at a path, reached through a link, gets a connection of its own.
TEST(NamedTarget, ASocketIsConnectedTo) {
  const support::TempDir dir;
  const std::string path = dir.host("printer.sock");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  std::filesystem::create_symlink("printer.sock", dir.path() / "out");

  PortOpening port = open_target(dir.host("out"));
  ASSERT_EQ(port.failure, FileFailure::none);
  const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(peer, 0);
  std::future<std::string> arrived = read_to_end(peer);
  deliver(port, "job");
  port.file.reset();
  EXPECT_EQ(arrived.get(), "job");
  ::close(listener);
  EXPECT_EQ(names_in(dir.path()), (Names{"out", "printer.sock"}));
}

TEST(NamedTarget, ALoopOfLinksOrAMissingDirectoryFails) {
  const support::TempDir dir;
  std::filesystem::create_symlink("b", dir.path() / "a");
  std::filesystem::create_symlink("a", dir.path() / "b");
  for (const char* form : {"", "pdf:"}) {
    EXPECT_NE(open_target(form + dir.host("a")).failure, FileFailure::none) << form;
    EXPECT_EQ(open_target(form + dir.host("no/such/out")).failure, FileFailure::path_not_found)
        << form;
  }
  EXPECT_EQ(names_in(dir.path()), (Names{"a", "b"}));
}

}  // namespace
