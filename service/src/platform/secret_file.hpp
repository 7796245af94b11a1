#pragma once
#include <expected>
#include <filesystem>
#include <string>

namespace lumora {

// Reads the service's signing secret, creating it with fresh random bytes on first start.
// The file is readable by its owner only.
std::expected<std::string, std::string> load_or_create_secret(const std::filesystem::path& file);

}  // namespace lumora
