#include "page_scripts.hpp"

#include <nlohmann/json.hpp>

#include "page_sources.hpp"

namespace lumora::host {

namespace {

void replace_once(std::string& text, std::string_view placeholder, const std::string& value) {
  if (const auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

std::vector<std::string> page_scripts(std::string_view os_name, std::string_view command_key) {
  std::string command(page::kCommandJs);
  // As JSON string literals, so no character of either value can end the string early.
  replace_once(command, "__LUMORA_KEY__", nlohmann::json(std::string(command_key)).dump());
  replace_once(command, "__LUMORA_OS__", nlohmann::json(std::string(os_name)).dump());
  return {std::move(command), std::string(page::kDialogJs), std::string(page::kShellJs), std::string(page::kDragJs)};
}

}  // namespace lumora::host
