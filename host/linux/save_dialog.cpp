// The save dialog of exports: the only way a path becomes writable by `write_export_file`.
#include <memory>
#include <string>
#include <utility>

#include "gobject_ptr.hpp"
#include "native_dialogs.hpp"

namespace lumora::host {

namespace {

// The first filter's extensions, as "*.md"; the user may still type any name.
void add_first_filter(GtkFileChooser* chooser, const FileFilter& first) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, first.name.c_str());
  for (const std::string& extension : first.extensions) {
    gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
  }
  gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
}

// Exports start in the user's documents folder (the home folder where there is none), not in
// whatever folder the program was started from.
void start_in_documents(GtkFileChooser* chooser) {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  const char* folder =
      documents != nullptr && g_file_test(documents, G_FILE_TEST_IS_DIR) ? documents : g_get_home_dir();
  if (folder != nullptr) gtk_file_chooser_set_current_folder(chooser, folder);
}

struct SaveRequest {
  GObjectPtr<GtkFileChooserNative> dialog;
  SignalConnection response;
  Dialogs::Saved done;
};

void on_save_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<SaveRequest> request(static_cast<SaveRequest*>(data));
  request->response.reset();
  GCharPtr name(response == GTK_RESPONSE_ACCEPT ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)) : nullptr);
  if (!name) {
    request->done(std::nullopt);
    return;
  }
  request->done(std::filesystem::path(name.get()));
}

}  // namespace

void NativeDialogs::save(const SaveFileOptions& options, Saved done) {
  if (hooks_.save_file) {
    done(*hooks_.save_file);
    return;
  }
  auto request = std::make_unique<SaveRequest>();
  request->dialog = adopt_ref(
      gtk_file_chooser_native_new(options.title.c_str(), parent_, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(request->dialog.get());
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // The command replaces what is there, so the dialog asks before an existing file is chosen.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  start_in_documents(chooser);
  if (!options.default_name.empty()) gtk_file_chooser_set_current_name(chooser, options.default_name.c_str());
  if (options.filter) add_first_filter(chooser, *options.filter);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(request->dialog.get()), TRUE);
  request->done = std::move(done);
  SaveRequest* raw = request.release();  // owned by the response handler from here on
  raw->response = SignalConnection(raw->dialog.get(), "response", G_CALLBACK(on_save_response), raw);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(raw->dialog.get()));
}

}  // namespace lumora::host
