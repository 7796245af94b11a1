/*
 * Checks the Z85 encoder and the command key built on it. Input must come in four-byte groups, the
 * key text is twenty alphabet characters that depend only on the bytes, and key comparison accepts
 * only identical non-empty text.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "command_key.hpp"
#include "z85.hpp"

namespace lumora::host {
namespace {

TEST(Z85, EncodesTheRfc32TestVector) {
  const std::array<std::uint8_t, 8> hello{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(hello).value(), "HelloWorld");
  // Three bytes are not a whole four-byte group, so encoding yields no value.
  EXPECT_FALSE(z85_encode(std::array<std::uint8_t, 3>{1, 2, 3}).has_value());
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0xff, 0xff, 0xff, 0xff}).value(), "%nSc0");
}

TEST(CommandKey, IsTwentyZ85CharactersAndFollowsTheBytes) {
  constexpr std::string_view kAlphabet =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
  CommandKeyBytes a{};
  CommandKeyBytes b{};
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts wrap, giving two distinct deterministic byte patterns.
    a[i] = static_cast<std::uint8_t>(i * 37 + 11);
    b[i] = static_cast<std::uint8_t>(255 - i * 13);
  }
  const std::string first = command_key_text(a);
  const std::string second = command_key_text(b);
  EXPECT_EQ(first.size(), 20u);
  EXPECT_EQ(first.find_first_not_of(kAlphabet), std::string::npos);
  EXPECT_NE(first, second);
  // Encoding the same bytes again gives the same text, so nothing random enters after the bytes.
  EXPECT_EQ(first, command_key_text(a));
}

TEST(CommandKey, MatchesOnlyTheSameText) {
  // A key matches only itself. A differing last character, an extra character or an empty text
  // fails, and two empty texts do not match either.
  const std::string key = "HelloWorldHelloWorld";
  EXPECT_TRUE(keys_match(key, key));
  EXPECT_FALSE(keys_match(key, "HelloWorldHelloWorlD"));
  EXPECT_FALSE(keys_match(key, "HelloWorldHelloWorld!"));
  EXPECT_FALSE(keys_match(key, ""));
  EXPECT_FALSE(keys_match("", ""));
}

}  // namespace
}  // namespace lumora::host
