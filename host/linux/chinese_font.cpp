/*
 * Asks fontconfig for fonts ranked for Chinese sans-serif text and returns the family name of the
 * first one that can really draw Chinese. The request pattern first gets the system's
 * configuration substitutions and then the default values, so the ranking follows what the system
 * itself would pick. Each font's character set is checked against the two probe characters. The
 * pattern and the sorted set are freed by their deleters on every return path.
 */
#include "chinese_font.hpp"

#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <memory>

namespace lumora::host {

namespace {

struct PatternFree {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetFree {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// Two everyday characters of the interface's text: a font that has them is a Chinese font.
constexpr FcChar32 kProbeCharacters[] = {0x4E2D, 0x6587};  // 中 文

// A font that reports no character set counts as unable to draw Chinese, so it is passed over
// rather than trusted.
bool draws_chinese(FcPattern* font) {
  FcCharSet* characters = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch || !characters) return false;
  for (const FcChar32 character : kProbeCharacters) {
    if (!FcCharSetHasChar(characters, character)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> system_chinese_font_family() {
  std::unique_ptr<FcPattern, PatternFree> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn")));
  if (!pattern) return std::nullopt;
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // The set comes back best match first, and with trimming on, fontconfig leaves out fonts that
  // add no coverage to the ones ranked above them.
  std::unique_ptr<FcFontSet, FontSetFree> fonts(FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
  if (!fonts) return std::nullopt;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* family = nullptr;
    if (!draws_chinese(font) || FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
    const char* name = reinterpret_cast<const char*>(family);
    // An empty or non-UTF-8 family name is skipped, because it could not be handed on as text; the
    // next ranked font is tried instead.
    if (*name == '\0' || !g_utf8_validate(name, -1, nullptr)) continue;
    return std::string(name);
  }
  return std::nullopt;
}

}  // namespace lumora::host
