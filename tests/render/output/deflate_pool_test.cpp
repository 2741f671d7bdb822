#include "render/output/deflate_pool.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

// What the host shows of one thread: whether it sleeps, and the signals it holds (bit N - 1 for
// signal N).
struct ThreadState {
  bool sleeping = false;
  std::uint64_t held = 0;
};

std::map<pid_t, ThreadState> threads() {
  std::map<pid_t, ThreadState> seen;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    ThreadState& state = seen[std::stoi(task.path().filename().string())];
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("State:", 0) == 0)
        state.sleeping = line.find("(sleeping)") != std::string::npos;
      if (line.rfind("SigBlk:", 0) == 0) state.held = std::stoull(line.substr(7), nullptr, 16);
    }
  }
  return seen;
}

// The threads not in `before`, once each of them sleeps: a thread that has just been made holds
// every signal until its start is done, and waits for work afterwards.
std::map<pid_t, ThreadState> new_threads_asleep(const std::map<pid_t, ThreadState>& before) {
  std::map<pid_t, ThreadState> made;
  for (int tries = 0; tries < 500; ++tries) {
    made.clear();
    bool all_asleep = true;
    for (const auto& [thread, state] : threads()) {
      if (before.count(thread)) continue;
      made[thread] = state;
      all_asleep = all_asleep && state.sleeping;
    }
    if (all_asleep) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return made;
}

// An ending signal is left to the thread that writes the output, which holds the signals while
// it names and places the file; a helper that took it would end the run in the middle of that step.
TEST(DeflatePool, ItsHelpersLeaveTheEndingSignalsToTheThreadThatStartedThem) {
  const std::map<pid_t, ThreadState> before = threads();
  const render::DeflatePool pool(3);
  const std::map<pid_t, ThreadState> helpers = new_threads_asleep(before);
  EXPECT_EQ(helpers.size(), 3u);
  for (const auto& [thread, state] : helpers) {
    EXPECT_TRUE(state.sleeping) << "thread " << thread;
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN + 1})
      EXPECT_TRUE(state.held >> (number - 1) & 1) << "signal " << number << " in thread " << thread;
  }
  // The thread that made them holds what it held before.
  const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
  EXPECT_EQ(threads().at(self).held, before.at(self).held);
}

}  // namespace
