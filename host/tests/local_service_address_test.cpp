/*
 * Checks that local_service_address accepts only plain http bases on a loopback host and returns
 * the host and port. A missing port becomes 80; https, other hosts, userinfo and invalid ports are
 * rejected.
 */
#include "local_service_address.hpp"

#include <gtest/gtest.h>

namespace {

using lumora::host::local_service_address;

struct Case {
  const char* base;
  const char* host;  // nullptr: not a local service
  // With no explicit port in the base, 80 is expected.
  unsigned port;
};

class LocalServiceAddressTest : public testing::TestWithParam<Case> {};

TEST_P(LocalServiceAddressTest, OnlyPlainHttpLoopbackBasesAreLocal) {
  const Case& c = GetParam();
  auto address = local_service_address(c.base);
  if (!c.host) {
    EXPECT_FALSE(address.has_value()) << c.base;
    return;
  }
  ASSERT_TRUE(address.has_value()) << c.base;
  EXPECT_EQ(address->host, c.host);
  EXPECT_EQ(address->port, c.port);
}

// An IPv6 loopback host keeps its brackets. A loopback prefix on a longer domain, a port above
// 65535 and a port with letters are all rejected.
INSTANTIATE_TEST_SUITE_P(Bases, LocalServiceAddressTest,
                         testing::Values(Case{"http://127.0.0.1:8765/api/app/", "127.0.0.1", 8765},
                                         Case{"http://localhost:9000/api/app/", "localhost", 9000},
                                         Case{"http://[::1]:8765/api/app/", "[::1]", 8765},
                                         Case{"http://127.0.0.1/api/app/", "127.0.0.1", 80},
                                         Case{"https://127.0.0.1:8765/api/app/", nullptr, 0},
                                         Case{"http://api.example.com:8765/api/app/", nullptr, 0},
                                         Case{"http://127.0.0.1.example.com/api/app/", nullptr, 0},
                                         Case{"http://user@127.0.0.1:8765/", nullptr, 0},
                                         Case{"http://127.0.0.1:99999/", nullptr, 0},
                                         Case{"http://127.0.0.1:12ab/", nullptr, 0}));

}  // namespace
