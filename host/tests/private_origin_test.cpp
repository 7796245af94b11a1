/*
 * Runs is_private_origin_address over a table of addresses. Only the lowercase lumora scheme with
 * host exactly "app", followed by the end, a path, a query or a fragment, should count as ours.
 */
#include <gtest/gtest.h>

#include "private_origin.hpp"

namespace lumora::host {
namespace {

TEST(PrivateOrigin, AcceptsOnlyTheAppHostOfTheLumoraScheme) {
  struct Case {
    const char* address;
    bool ours;
  };
  // Each rejected row changes one thing: a longer host, user info, a port, a missing "//", scheme
  // case, or lumora appearing only inside another address.
  const Case cases[] = {
      {"lumora://app/", true},
      {"lumora://app", true},
      {"lumora://app/__test__/bridge.html?x=1#y", true},
      {"lumora://app?x", true},
      {"lumora://app.evil.example/", false},
      {"lumora://app@evil/", false},
      {"lumora://evil/app/", false},
      {"lumora://app:8080/", false},
      {"lumora:app/", false},
      {"LUMORA://app/", false},
      {"https://app/", false},
      {"http://lumora://app/", false},
      {"about:blank", false},
      {"", false},
  };
  // All rows share one assertion, so the address is streamed into the failure message to show
  // which row failed.
  for (const Case& c : cases) EXPECT_EQ(is_private_origin_address(c.address), c.ours) << c.address;
}

}  // namespace
}  // namespace lumora::host
