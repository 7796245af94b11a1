/*
 * Shows GTK's file chooser and the message and yes/no boxes without waiting for the user: each
 * call returns at once and hands the outcome to its callback later. A heap request object carries
 * that callback along with the dialog. For file choosers, the response handler takes ownership of
 * the request and frees it. For the boxes, the widget's "destroy" handler frees it instead. When
 * the test hooks are set, the same calls answer from the hooks and show nothing.
 */
#include "native_dialogs.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "gobject_ptr.hpp"

namespace lumora::host {

namespace {

// GTK's glob patterns are case-sensitive; "pdf" becomes "*.[pP][dD][fF]".
std::string extension_pattern(const std::string& extension) {
  std::string pattern = "*.";
  for (const unsigned char c : extension) {
    if (std::isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(c));
      pattern += static_cast<char>(std::toupper(c));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      // Glob metacharacters are wrapped in brackets so they match only themselves: "a*" becomes
      // "*.[aA][*]". An empty extension gives "*.".
      pattern += '[';
      pattern += static_cast<char>(c);
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

// Each entry becomes one named filter that matches any of its extensions; the chooser lists the
// filters in the given order.
void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& entry : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, entry.name.c_str());
    for (const std::string& extension : entry.extensions) {
      gtk_file_filter_add_pattern(filter, extension_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// Holds the dialog's reference, so the native dialog outlives open(), along with the response
// connection and the caller's callback.
struct OpenRequest {
  GObjectPtr<GtkFileChooserNative> dialog;
  SignalConnection response;
  Dialogs::Picked done;
};

void on_open_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Retaking ownership frees the request, with its dialog reference and callback, when this
  // handler returns, after `done` has run.
  std::unique_ptr<OpenRequest> request(static_cast<OpenRequest*>(data));
  // Disconnecting first keeps the handler from running again with a freed request.
  request->response.reset();
  std::vector<std::filesystem::path> chosen;
  // Cancelling, or any other response, hands `done` an empty list.
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* item = files; item; item = item->next) {
      // GCharPtr frees each filename; g_slist_free afterwards frees only the list cells.
      GCharPtr name(static_cast<char*>(item->data));
      chosen.emplace_back(name.get());
    }
    g_slist_free(files);
  }
  request->done(std::move(chosen));
}

// One of the two boxes; `answered` gets whether the user said yes.
struct BoxRequest {
  Dialogs::Answered answered;
};

void on_box_response(GtkDialog* dialog, gint response, gpointer data) {
  // Only the "yes" button counts as yes; the OK button or closing the box gives false.
  static_cast<BoxRequest*>(data)->answered(response == GTK_RESPONSE_YES);
  gtk_widget_destroy(GTK_WIDGET(dialog));  // frees the request through the "destroy" handler
}

void add_box_buttons(GtkDialog* dialog, bool confirm) {
  // The buttons are labelled here, not by GTK's stock sets: those are translated by the system's
  // locale and read "Yes"/"No"/"OK" on a machine without a Chinese one.
  if (confirm) {
    gtk_dialog_add_button(dialog, "否", GTK_RESPONSE_NO);
    gtk_dialog_add_button(dialog, "是", GTK_RESPONSE_YES);
    // Pressing Enter in a yes/no box picks yes.
    gtk_dialog_set_default_response(dialog, GTK_RESPONSE_YES);
  } else {
    gtk_dialog_add_button(dialog, "确定", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(dialog, GTK_RESPONSE_OK);
  }
}

void show_box(GtkWindow* parent, const std::string& text, bool confirm, Dialogs::Answered answered) {
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             confirm ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s", text.c_str());
  add_box_buttons(GTK_DIALOG(dialog), confirm);
  gtk_window_set_title(GTK_WINDOW(dialog), gtk_window_get_title(parent));
  // Over the middle of the window that asks, not wherever the pointer happens to be.
  gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  // The "response" and "destroy" handlers share this request. Because the response destroys the
  // dialog, the answer always runs before the request is deleted. A box destroyed unanswered frees
  // the request without calling `answered`.
  auto* request = new BoxRequest{std::move(answered)};
  // The request goes with the dialog, also when the main window takes it down unanswered.
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_box_response), request, nullptr, GConnectFlags(0));
  g_signal_connect_data(dialog, "destroy",
                        G_CALLBACK(+[](GtkWidget*, gpointer data) { delete static_cast<BoxRequest*>(data); }), request,
                        nullptr, GConnectFlags(0));
  gtk_widget_show(dialog);
}

}  // namespace

// Only a reference to `hooks` is kept, so the hooks must outlive this object.
NativeDialogs::NativeDialogs(GtkWindow* parent, const TestHooks& hooks) : parent_(parent), hooks_(hooks) {}

void NativeDialogs::open(const OpenFileOptions& options, Picked done) {
  // The test hook supplies a single path and ignores every option, including `multiple` and
  // `directory`.
  if (hooks_.pick_file) {
    done({*hooks_.pick_file});
    return;
  }
  auto request = std::make_unique<OpenRequest>();
  request->dialog = adopt_ref(gtk_file_chooser_native_new(
      options.title.c_str(), parent_,
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(request->dialog.get());
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  // Local-only choices keep every answer a plain filesystem path.
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Folder mode takes no extension filters.
  if (!options.directory) add_filters(chooser, options.filters);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(request->dialog.get()), TRUE);
  request->done = std::move(done);
  // From here, the request is freed only by on_open_response.
  OpenRequest* raw = request.release();  // owned by the response handler from here on
  raw->response = SignalConnection(raw->dialog.get(), "response", G_CALLBACK(on_open_response), raw);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(raw->dialog.get()));
}

void NativeDialogs::message(const std::string& text, Closed done) {
  if (hooks_.dialog_log) {
    append_test_line(*hooks_.dialog_log, "message\t" + text);
    done();
    return;
  }
  // The box's yes/no flag means nothing for a message and is dropped.
  show_box(parent_, text, false, [done = std::move(done)](bool) { done(); });
}

void NativeDialogs::confirm(const std::string& text, Answered done) {
  if (hooks_.dialog_log) {
    append_test_line(*hooks_.dialog_log, "confirm\t" + text);
    const auto& answers = hooks_.confirm_answers;
    // Test answers are given out in order, and the last one repeats; with no answers, every
    // confirm says yes. With {false, true}, the calls get false, true, true, and so on.
    done(answers.empty() ? true : answers[std::min(confirms_answered_++, answers.size() - 1)]);
    return;
  }
  show_box(parent_, text, true, std::move(done));
}

}  // namespace lumora::host
