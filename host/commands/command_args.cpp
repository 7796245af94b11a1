/*
 * Pulls one named string argument out of a command's JSON arguments, or gives a one-line failure
 * text. The failure text is built by a local helper and names both the argument and the command.
 */
#include "command_args.hpp"

#include <string>

namespace lumora::commands {

namespace {

std::string invalid_args(std::string_view name, std::string_view command, std::string_view reason) {
  return "invalid args `" + std::string(name) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

}  // namespace

std::expected<std::string, std::string> text_argument(const nlohmann::json& args, std::string_view name,
                                                      std::string_view command) {
  // Arrays, strings and null are rejected before the key lookup, and the failure text names the
  // actual JSON type.
  if (!args.is_object()) {
    return std::unexpected(
        invalid_args(name, command, std::string("the arguments are ") + args.type_name() + ", not an object"));
  }
  const auto found = args.find(name);
  if (found == args.end()) {
    return std::unexpected(invalid_args(name, command, "missing required key `" + std::string(name) + "`"));
  }
  // A present key with a number or null value fails here, for example "expected a string, found
  // number".
  if (!found->is_string()) {
    return std::unexpected(invalid_args(name, command, std::string("expected a string, found ") + found->type_name()));
  }
  return found->get<std::string>();
}

}  // namespace lumora::commands
