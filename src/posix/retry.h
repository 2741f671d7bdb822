#pragma once

// One retry for every host call that a signal can interrupt.
#include <cerrno>

namespace posix {

// Calls `call(arguments...)` again for as long as it returns `failed` with errno EINTR: a signal
// came before the call could do anything. Returns what the last call returned, errno as it left
// it. The arguments go to every call alike, never moved from. A plain loop that allocates
// nothing, so a signal handler may use it too.
template <class Failed, class Call, class... Arguments>
auto retry_after_signal(const Failed& failed, const Call& call, Arguments&&... arguments)
    -> decltype(call(arguments...)) {
  decltype(call(arguments...)) result;
  do {
    result = call(arguments...);
  } while (result == failed && errno == EINTR);
  return result;
}

}  // namespace posix
