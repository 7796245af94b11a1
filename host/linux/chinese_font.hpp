#pragma once

#include <optional>
#include <string>

namespace lumora::host {

// The family fontconfig ranks first for Chinese sans-serif text on this system and that really
// has Chinese characters, or nothing when no installed font has them.
std::optional<std::string> system_chinese_font_family();

}  // namespace lumora::host
