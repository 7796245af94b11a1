#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora::host {

// One entry of a dialog's file-type list: {name, extensions}, extensions without the dot.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct OpenFileOptions {
  std::string title;
  bool multiple = false;
  bool directory = false;
  std::vector<FileFilter> filters;
};

struct SaveFileOptions {
  std::string title;
  std::string default_name;
  std::optional<FileFilter> filter;  // the first of the page's filters; the user may type any name
};

// From a page's {options: {title, multiple, directory, filters: [{name, extensions}]}}. Members
// of the wrong type read as absent; filters that are not objects are skipped.
OpenFileOptions open_file_options(const nlohmann::json& args);
// From a page's {options: {title, defaultName, filters}}; only a first filter that is an object
// is kept.
SaveFileOptions save_file_options(const nlohmann::json& args);

}  // namespace lumora::host
