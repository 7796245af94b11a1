#pragma once

#include <gtk/gtk.h>

#include <string>

#include <nlohmann/json.hpp>

#include "bridge_reply_linux.hpp"
#include "command_gateway.hpp"
#include "test_hooks_linux.hpp"

namespace lumora::host {

// The `dialog` facility: the native open-file dialog, the message box and the yes/no box,
// all modal to the main window. Each answers its reply when the user closes it.
class Dialogs {
 public:
  Dialogs(GtkWindow* parent, CommandGateway& commands, const TestHooks& hooks);

  // options: {title, multiple, directory, filters: [{name, extensions}]}. Answers the chosen
  // path (a list when multiple), or null when cancelled. Chosen paths become readable.
  void open(const nlohmann::json& options, SharedReply reply);
  void message(const std::string& text, SharedReply reply);
  void confirm(const std::string& text, SharedReply reply);
  // options: {title, defaultName, filters}. Answers the chosen path, or null when cancelled; the
  // chosen path may then be written once by `write_export_file`. Defined in save_dialog_linux.cpp.
  void save(const nlohmann::json& options, SharedReply reply);

 private:
  GtkWindow* parent_;
  CommandGateway& commands_;
  const TestHooks& hooks_;
  std::size_t confirms_answered_ = 0;  // test build: which of the hooks' answers comes next
};

}  // namespace lumora::host
