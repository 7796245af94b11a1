/*
 * Checks that interface_font_style_sheet wraps a family name in a CSS custom property between
 * system-ui and sans-serif. It also checks that the name stays a single quoted string.
 */
#include <gtest/gtest.h>

#include "interface_font.hpp"

namespace lumora::host {
namespace {

TEST(InterfaceFont, NamesTheFamilyAfterTheSystemInterfaceFont) {
  EXPECT_EQ(interface_font_style_sheet("WenQuanYi Zen Hei"),
            ":root{--host-ui-font:system-ui,\"WenQuanYi Zen Hei\",sans-serif}");
  EXPECT_EQ(interface_font_style_sheet("文泉驿正黑"), ":root{--host-ui-font:system-ui,\"文泉驿正黑\",sans-serif}");
  // An empty family produces no style sheet at all.
  EXPECT_EQ(interface_font_style_sheet(""), "");
}

// A family name is read from a font file: it must stay one quoted name.
TEST(InterfaceFont, EscapesWhatCouldEndTheNameOrTheRule) {
  // Each dangerous character becomes a CSS hex escape followed by a space that ends the escape:
  // quote as \22, backslash as \5c, newline as \a.
  const struct {
    const char* family;
    const char* quoted;
  } cases[] = {
      {"A\"}body{display:none}", "\"A\\22 }body{display:none}\""},
      {"back\\slash", "\"back\\5c slash\""},
      {"line\nbreak", "\"line\\a break\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(interface_font_style_sheet(c.family),
              std::string(":root{--host-ui-font:system-ui,") + c.quoted + ",sans-serif}")
        << c.family;
  }
}

}  // namespace
}  // namespace lumora::host
