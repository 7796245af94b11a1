/*
 * Checks the three pieces of download policy by table. is_internal_address sorts IP text into
 * internal or public. may_connect decides from three flags whether a connection may go ahead.
 * http_origin reduces a URL to its scheme, host and port.
 */
#include "download_policy.hpp"

#include <gtest/gtest.h>

namespace lumora::commands {
namespace {

TEST(DownloadPolicy, TellsInternalAddressesFromPublicOnes) {
  // Boundary cases such as 172.15, 172.32 and 100.128 sit just outside internal blocks. Text that
  // does not parse, and the empty string, count as internal. IPv6 forms that carry an IPv4 address
  // are judged by that address.
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.1", true},
      {"127.200.0.9", true},
      {"10.1.2.3", true},
      {"172.16.0.1", true},
      {"172.31.255.255", true},
      {"172.32.0.1", false},
      {"172.15.0.1", false},
      {"192.168.1.1", true},
      {"169.254.169.254", true},
      {"100.64.0.1", true},
      {"100.128.0.1", false},
      {"0.0.0.0", true},
      {"8.8.8.8", false},
      {"203.0.113.7", false},
      {"::1", true},
      {"::", true},
      {"fe80::1", true},
      {"fd12:3456::1", true},
      {"::ffff:127.0.0.1", true},
      {"::ffff:8.8.8.8", false},
      {"2001:db8::1", false},
      {"not an address", true},
      {"", true},
      {"64:ff9b::7f00:1", true},
      {"64:ff9b::808:808", false},
      {"2002:c0a8:0101::1", true},
      {"2002:0808:0808::1", false},
      {"fec0::1", true},
      {"ff02::1", true},
      {"::7f00:1", true},
      {"224.0.0.1", true},
      {"255.255.255.255", true},
      {"198.18.0.1", true},
  };
  for (const auto& [ip, internal] : cases) EXPECT_EQ(is_internal_address(ip), internal) << ip;
}

TEST(DownloadPolicy, LetsOnlyTheServiceBeInsideAndOnlyFirst) {
  // Going by these cases, an internal destination passes only when both other flags are also true.
  EXPECT_TRUE(may_connect(true, true, true));  // the local service serving its own files
  EXPECT_TRUE(may_connect(true, false, false));
  EXPECT_TRUE(may_connect(false, false, false));  // a redirect between public servers
  EXPECT_FALSE(may_connect(true, false, true));   // a page pointing at this machine
  EXPECT_FALSE(may_connect(false, true, true));   // a redirect inside, even from the service
}

// Scheme and host are lowercased, the default port 80 or 443 is filled in, brackets around IPv6
// stay and the path is dropped. Other schemes and a missing host give nullopt.
TEST(DownloadPolicy, OriginsCompareAsTheServerSeesThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://127.0.0.1:8765/api/app/", "http://127.0.0.1:8765"},
      {"HTTP://LocalHost:8765/x", "http://localhost:8765"},
      {"http://example.com/a.pdf", "http://example.com:80"},
      {"https://example.com/a.pdf", "https://example.com:443"},
      {"http://[::1]:8765/", "http://[::1]:8765"},
  };
  for (const auto& [url, origin] : cases) EXPECT_EQ(http_origin(url), origin) << url;
  for (const char* bad : {"", "ftp://example.com/", "not a url", "http://"})
    EXPECT_EQ(http_origin(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace lumora::commands
