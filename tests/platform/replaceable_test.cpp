/*
 * Checks a slot that yields a real object until a replacement is installed, and guards that
 * install one for a scope. Both tests share one global slot, so each must leave the real service
 * in force.
 */
#include "platform/replaceable.h"

#include <gtest/gtest.h>

namespace {

struct Service {
  int id = 0;
};

Service& real_service() {
  static Service real{1};
  return real;
}

platform::Replaceable<Service> service{real_service};

// The guard takes its installer as a template argument, so a plain function has to wrap the global
// slot.
Service* install_service(Service* replacement) { return service.install(replacement); }

using ScopedService = platform::ScopedReplacement<Service, install_service>;

TEST(Replaceable, InstallReturnsTheReplacementBeforeAndNullForTheRealOne) {
  Service first{2};
  Service second{3};
  EXPECT_EQ(service.current().id, 1);
  EXPECT_EQ(service.install(&first), nullptr);
  EXPECT_EQ(service.current().id, 2);
  EXPECT_EQ(service.install(&second), &first);
  EXPECT_EQ(service.current().id, 3);
  // Null brings the real service back and drops the pointer to a local about to go out of scope.
  EXPECT_EQ(service.install(nullptr), &second);
  EXPECT_EQ(service.current().id, 1);
}

TEST(Replaceable, ScopedGuardsNestAndPutBackWhatWasInForce) {
  Service outer{2};
  Service inner{3};
  {
    ScopedService outer_in_force(outer);
    {
      ScopedService inner_in_force(inner);
      EXPECT_EQ(service.current().id, 3);
    }
    // The inner guard puts back the outer replacement, not the real service.
    EXPECT_EQ(service.current().id, 2);
  }
  EXPECT_EQ(service.current().id, 1);
}

}  // namespace
