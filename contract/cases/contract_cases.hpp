#pragma once
// Reads one of the case tables in this folder for a C++ table test; the interface's tests read
// the same files.
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace lumora::contract {

inline nlohmann::ordered_json case_table(const std::string& name) {
  const std::string path = std::string(LUMORA_CONTRACT_CASES) + "/" + name + ".json";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("no case table at " + path);
  return nlohmann::ordered_json::parse(in).at("cases");
}

// The bytes a table writes as hexadecimal text ("2550" is "%P").
inline std::string bytes_of_hex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

}  // namespace lumora::contract
