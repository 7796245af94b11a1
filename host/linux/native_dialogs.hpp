#pragma once

#include <gtk/gtk.h>

#include <cstddef>
#include <string>

#include "dialogs.hpp"
#include "test_hooks.hpp"

namespace lumora::host {

// GTK's native file choosers, the message box and the yes/no box, all modal to the main window.
// The test build answers from its hooks instead, unshown.
class NativeDialogs final : public Dialogs {
 public:
  NativeDialogs(GtkWindow* parent, const TestHooks& hooks);

  void open(const OpenFileOptions& options, Picked done) override;
  // Defined in save_dialog.cpp.
  void save(const SaveFileOptions& options, Saved done) override;
  void message(const std::string& text, Closed done) override;
  void confirm(const std::string& text, Answered done) override;

 private:
  GtkWindow* parent_;
  const TestHooks& hooks_;
  std::size_t confirms_answered_ = 0;  // test build: which of the hooks' answers comes next
};

}  // namespace lumora::host
