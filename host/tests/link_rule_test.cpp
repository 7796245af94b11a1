/*
 * Checks the rule for addresses handed to the system handler. Only lowercase http, https, mailto
 * and tel addresses with some content after the scheme pass. Mail addresses keep only allowed
 * query members, and the length check must not recurse per character.
 */
#include <gtest/gtest.h>

#include <string>

#include "link_rule.hpp"

namespace lumora::host {
namespace {

TEST(LinkRule, LetsOnlyWebMailAndPhoneAddressesReachTheSystem) {
  struct Case {
    std::string address;
    const char* handed_over;  // nullptr: refused
  };
  // Uppercase schemes, leading spaces, embedded spaces or newlines, and a tel number made only of
  // "+86" are refused. In mail queries to, subject, body and CC survive whatever their case,
  // attach members are dropped, and empty members and the fragment are removed.
  const Case cases[] = {
      {"https://example.com/help", "https://example.com/help"},
      {"http://example.com", "http://example.com"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"tel:10086", "tel:10086"},
      {"https://a", nullptr},  // nothing after the first word character
      {"https://", nullptr},
      {"https:///etc/passwd", nullptr},
      {"HTTPS://example.com", nullptr},
      {"ftp://example.com/file", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {" https://example.com", nullptr},
      {"https://example.com/a b", nullptr},
      {"https://example.com/\n--flag", nullptr},
      {"mailto:", nullptr},
      {"tel:+86", nullptr},
      {"", nullptr},
      // Only the recipient, subject and body members of a mail address reach the mail program.
      {"mailto:a@example.com?subject=Hi&attach=/etc/passwd&body=x", "mailto:a@example.com?subject=Hi&body=x"},
      {"mailto:a@example.com?ATTACHMENT=%2Fhome%2Fu%2F.ssh%2Fid_rsa&CC=b@example.com",
       "mailto:a@example.com?CC=b@example.com"},
      {"mailto:a@example.com?attach=/etc/passwd", "mailto:a@example.com"},
      {"mailto:a@example.com?&&to=c@example.com#frag", "mailto:a@example.com?to=c@example.com"},
  };
  for (const Case& c : cases) {
    const auto handed = address_for_system_handler(c.address);
    if (c.handed_over) {
      ASSERT_TRUE(handed) << c.address;
      EXPECT_EQ(*handed, c.handed_over);
    } else {
      EXPECT_FALSE(handed) << c.address;
    }
  }
}

TEST(LinkRule, RefusesOverlongAddressesWithoutExhaustingTheStack) {
  // A pattern matcher that recursed per character aborted the process on this.
  const std::string huge = "https://example.com/" + std::string(100000, 'a');
  EXPECT_FALSE(may_open_with_system_handler(huge));
  const std::string longest = "https://e" + std::string(kMaxSystemAddressLength - 9, 'a');
  EXPECT_TRUE(may_open_with_system_handler(longest));
  EXPECT_FALSE(may_open_with_system_handler(longest + "a"));
}

}  // namespace
}  // namespace lumora::host
