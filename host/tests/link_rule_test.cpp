#include <gtest/gtest.h>

#include "link_rule.hpp"

namespace lumora::host {
namespace {

TEST(LinkRule, LetsOnlyWebMailAndPhoneAddressesReachTheSystem) {
  struct Case {
    const char* address;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.com/help", true},
      {"http://example.com", true},
      {"mailto:someone@example.com", true},
      {"tel:10086", true},
      {"https://a", false},  // nothing after the first word character
      {"https://", false},
      {"https:///etc/passwd", false},
      {"HTTPS://example.com", false},
      {"ftp://example.com/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {" https://example.com", false},
      {"mailto:", false},
      {"tel:+86", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(may_open_with_system_handler(c.address), c.allowed) << c.address;
}

}  // namespace
}  // namespace lumora::host
