/*
 * Serves the page's file-open, message and confirm dialogs over one GTK parent window. The open
 * dialog is a native file chooser; its response handler takes ownership of a heap request and
 * returns the picked paths after passing each through the command gateway's remember_picked.
 * Message and confirm boxes are modal GTK message dialogs with their own Chinese button labels,
 * and each request is freed by its dialog's destroy handler. When the test hooks supply a picked
 * file or a dialog log, no dialog is shown and the reply is answered at once.
 */
#include "dialogs_linux.hpp"

#include <algorithm>
#include <cctype>
#include <memory>

#include "gobject_ptr_linux.hpp"

namespace lumora::host {

namespace {

// A missing or non-string option gives an empty string, so callers never have to check.
std::string text_option(const nlohmann::json& options, const char* name) {
  const auto it = options.find(name);
  return it != options.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// True only when the option is present, is a boolean, and is true; the value 1 or the string
// "true" both give false.
bool flag_option(const nlohmann::json& options, const char* name) {
  const auto it = options.find(name);
  return it != options.end() && it->is_boolean() && it->get<bool>();
}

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
      pattern += '[';
      pattern += static_cast<char>(c);
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

// Entries that are not objects are skipped. A filter without a name or without valid extensions is
// still added, with an empty name.
void add_filters(GtkFileChooser* chooser, const nlohmann::json& options) {
  const auto filters = options.find("filters");
  if (filters == options.end() || !filters->is_array()) return;
  for (const auto& entry : *filters) {
    if (!entry.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, text_option(entry, "name").c_str());
    if (const auto extensions = entry.find("extensions"); extensions != entry.end() && extensions->is_array()) {
      for (const auto& extension : *extensions) {
        if (extension.is_string())
          gtk_file_filter_add_pattern(filter, extension_pattern(extension.get<std::string>()).c_str());
      }
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// Holds the chooser reference, which keeps the native dialog alive until its response, together
// with the reply and the multiple flag for the handler.
struct OpenRequest {
  GObjectPtr<GtkFileChooserNative> dialog;
  SignalConnection response;
  CommandGateway* commands;
  SharedReply reply;
  bool multiple;
};

void on_open_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<OpenRequest> request(static_cast<OpenRequest*>(data));
  // The response connection is dropped first, while the request still holds the dialog it was made
  // on.
  request->response.reset();
  // Cancelling or closing the chooser answers null, not an empty list.
  if (response != GTK_RESPONSE_ACCEPT) {
    request->reply->value(nullptr);
    return;
  }
  nlohmann::json paths = nlohmann::json::array();
  // GTK allocates both the list and every name in it: each name is adopted by a GCharPtr, and the
  // list itself is freed after the loop.
  GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
  for (GSList* item = files; item; item = item->next) {
    GCharPtr name(static_cast<char*>(item->data));
    paths.push_back(request->commands->remember_picked(name.get()));
  }
  g_slist_free(files);
  if (paths.empty()) {
    request->reply->value(nullptr);
  } else {
    // With multiple selection the page gets an array of paths; otherwise it gets the first path as
    // a single string.
    request->reply->value(request->multiple ? paths : paths.front());
  }
}

struct BoxRequest {
  SharedReply reply;
  bool confirm;
};

void on_box_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* request = static_cast<BoxRequest*>(data);
  if (request->confirm) {
    // Only the Yes button answers true; closing the box any other way, for example with Escape,
    // answers false.
    request->reply->value(response == GTK_RESPONSE_YES);
  } else {
    request->reply->value(nullptr);
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));  // frees the request through the "destroy" handler
}

void show_box(GtkWindow* parent, const std::string& text, bool confirm, SharedReply reply) {
  // The buttons are labelled here, not by GTK's stock sets: those are translated by the system's
  // locale and read "Yes"/"No"/"OK" on a machine without a Chinese one.
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             confirm ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s", text.c_str());
  if (confirm) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "否", GTK_RESPONSE_NO);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "是", GTK_RESPONSE_YES);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
  } else {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "确定", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  }
  gtk_window_set_title(GTK_WINDOW(dialog), gtk_window_get_title(parent));
  // Over the middle of the window that asks, not wherever the pointer happens to be.
  gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  auto* request = new BoxRequest{std::move(reply), confirm};
  // The request goes with the dialog, also when the main window takes it down unanswered.
  g_signal_connect_data(dialog, "response", G_CALLBACK(on_box_response), request, nullptr, GConnectFlags(0));
  g_signal_connect_data(dialog, "destroy",
                        G_CALLBACK(+[](GtkWidget*, gpointer data) { delete static_cast<BoxRequest*>(data); }), request,
                        nullptr, GConnectFlags(0));
  gtk_widget_show(dialog);
}

}  // namespace

Dialogs::Dialogs(GtkWindow* parent, CommandGateway& commands, const TestHooks& hooks)
    : parent_(parent), commands_(commands), hooks_(hooks) {}

void Dialogs::open(const nlohmann::json& options, SharedReply reply) {
  const bool multiple = flag_option(options, "multiple");
  if (hooks_.pick_file) {
    // The hooked path is remembered just as a picked one would be, and is wrapped in a one-element
    // array when multiple was asked for.
    const std::string path = commands_.remember_picked(*hooks_.pick_file);
    reply->value(multiple ? nlohmann::json::array({path}) : nlohmann::json(path));
    return;
  }
  const std::string title = text_option(options, "title");
  const bool directory = flag_option(options, "directory");
  auto request = std::make_unique<OpenRequest>();
  request->dialog = adopt_ref(gtk_file_chooser_native_new(
      title.c_str(), parent_, directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
      nullptr));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(request->dialog.get());
  gtk_file_chooser_set_select_multiple(chooser, multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Folder choosers take no filters.
  if (!directory) add_filters(chooser, options);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(request->dialog.get()), TRUE);
  request->commands = &commands_;
  request->reply = std::move(reply);
  request->multiple = multiple;
  OpenRequest* raw = request.release();  // owned by the response handler from here on
  raw->response = SignalConnection(raw->dialog.get(), "response", G_CALLBACK(on_open_response), raw);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(raw->dialog.get()));
}

void Dialogs::message(const std::string& text, SharedReply reply) {
  if (hooks_.dialog_log) {
    append_test_line(*hooks_.dialog_log, "message\t" + text);
    reply->value(nullptr);
    return;
  }
  show_box(parent_, text, false, std::move(reply));
}

void Dialogs::confirm(const std::string& text, SharedReply reply) {
  if (hooks_.dialog_log) {
    append_test_line(*hooks_.dialog_log, "confirm\t" + text);
    const auto& answers = hooks_.confirm_answers;
    // Without configured answers every confirm is true; otherwise the answers are used in order
    // and the last one repeats. With [false, true], the first call gets index min(0, 1) = 0
    // (false), the second and third get index 1 (true).
    reply->value(answers.empty() ? true : answers[std::min(confirms_answered_++, answers.size() - 1)]);
    return;
  }
  show_box(parent_, text, true, std::move(reply));
}

}  // namespace lumora::host
