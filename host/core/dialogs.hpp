#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialog_options.hpp"

namespace lumora::host {

// The dialogs a back end shows for the page, modal to the main window. Each calls `done` once,
// when the user closes it; a dialog taken down unanswered (its window gone) drops `done`.
class Dialogs {
 public:
  using Picked = std::function<void(std::vector<std::filesystem::path>)>;   // empty when cancelled
  using Saved = std::function<void(std::optional<std::filesystem::path>)>;  // nothing when cancelled
  using Closed = std::function<void()>;
  using Answered = std::function<void(bool yes)>;

  virtual ~Dialogs() = default;

  virtual void open(const OpenFileOptions& options, Picked done) = 0;
  virtual void save(const SaveFileOptions& options, Saved done) = 0;
  virtual void message(const std::string& text, Closed done) = 0;
  virtual void confirm(const std::string& text, Answered done) = 0;
};

}  // namespace lumora::host
