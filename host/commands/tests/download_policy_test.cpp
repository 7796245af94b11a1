#include "download_policy.hpp"

#include <gtest/gtest.h>

namespace lumora::commands {
namespace {

TEST(DownloadPolicy, TellsInternalAddressesFromPublicOnes) {
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.1", true},       {"127.200.0.9", true},  {"10.1.2.3", true},      {"172.16.0.1", true},
      {"172.31.255.255", true},  {"172.32.0.1", false},  {"172.15.0.1", false},   {"192.168.1.1", true},
      {"169.254.169.254", true}, {"100.64.0.1", true},   {"100.128.0.1", false},  {"0.0.0.0", true},
      {"8.8.8.8", false},        {"203.0.113.7", false}, {"::1", true},           {"::", true},
      {"fe80::1", true},         {"fd12:3456::1", true}, {"::ffff:127.0.0.1", true}, {"::ffff:8.8.8.8", false},
      {"2001:db8::1", false},    {"not an address", true}, {"", true},
  };
  for (const auto& [ip, internal] : cases) EXPECT_EQ(is_internal_address(ip), internal) << ip;
}

TEST(DownloadPolicy, LetsARedirectReachInsideOnlyFromInside) {
  EXPECT_TRUE(may_connect(true, "127.0.0.1"));   // the local service serving its own files
  EXPECT_TRUE(may_connect(true, "8.8.8.8"));
  EXPECT_TRUE(may_connect(false, "203.0.113.7"));
  EXPECT_FALSE(may_connect(false, "127.0.0.1"));  // an outside server pointing at this machine
  EXPECT_FALSE(may_connect(false, "169.254.169.254"));
  EXPECT_FALSE(may_connect(false, "::ffff:192.168.0.1"));
}

}  // namespace
}  // namespace lumora::commands
