/*
 * Reads the page's dialog arguments into option structs, treating any member of the wrong type as
 * absent, so any JSON yields usable options. The helpers fetch options, strings, flags and filter
 * lists with defaults. The open dialog keeps every object filter; the save dialog keeps only the
 * first.
 */
#include "dialog_options.hpp"

namespace lumora::host {

namespace {

const nlohmann::json& options_of(const nlohmann::json& args) {
  // The static empty object lets options_of return a reference when options are missing; it lives
  // for the whole program, so that reference stays valid.
  static const nlohmann::json kNone = nlohmann::json::object();
  const auto options = args.find("options");
  return options != args.end() && options->is_object() ? *options : kNone;
}

std::string text_member(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flag_member(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  // Only a real JSON true counts; the string "true" or the number 1 reads as false.
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

FileFilter file_filter(const nlohmann::json& entry) {
  FileFilter filter{text_member(entry, "name"), {}};
  if (const auto extensions = entry.find("extensions"); extensions != entry.end() && extensions->is_array()) {
    for (const auto& extension : *extensions) {
      // Non-string extensions are dropped one at a time, so ["md", 3] keeps only "md".
      if (extension.is_string()) filter.extensions.push_back(extension.get<std::string>());
    }
  }
  return filter;
}

const nlohmann::json* filter_list(const nlohmann::json& options) {
  const auto filters = options.find("filters");
  return filters != options.end() && filters->is_array() ? &*filters : nullptr;
}

}  // namespace

OpenFileOptions open_file_options(const nlohmann::json& args) {
  const nlohmann::json& options = options_of(args);
  OpenFileOptions parsed{
      text_member(options, "title"), flag_member(options, "multiple"), flag_member(options, "directory"), {}};
  if (const nlohmann::json* filters = filter_list(options)) {
    for (const auto& entry : *filters) {
      if (entry.is_object()) parsed.filters.push_back(file_filter(entry));
    }
  }
  return parsed;
}

SaveFileOptions save_file_options(const nlohmann::json& args) {
  const nlohmann::json& options = options_of(args);
  SaveFileOptions parsed{text_member(options, "title"), text_member(options, "defaultName"), std::nullopt};
  // A first filter that is not an object leaves no filter, even when later entries are objects.
  if (const nlohmann::json* filters = filter_list(options);
      filters && !filters->empty() && filters->front().is_object())
    parsed.filter = file_filter(filters->front());
  return parsed;
}

}  // namespace lumora::host
