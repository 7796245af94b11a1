#pragma once

#include <string>
#include <string_view>

namespace lumora::host {

// The interface's font list names the usual Chinese families of each desktop. A family that is
// missing costs WebKit a font lookup for every Chinese character it draws, and when none of them
// is installed every character also goes through the system's fallback search: together about a
// tenth of a second before the first screen shows. The host therefore names the family this
// system itself prefers for Chinese text, in the custom property the interface's font list reads
// first.
inline constexpr std::string_view kInterfaceFontProperty = "--host-ui-font";

// A style sheet that sets kInterfaceFontProperty to the system's interface font for Latin text,
// then `family` for Chinese text. Empty when `family` is empty. The name comes from a font file,
// so everything that could end the quoted name or the rule is escaped.
std::string interface_font_style_sheet(std::string_view family);

}  // namespace lumora::host
