// Process entry of the desktop host on Linux (GTK 3 + WebKitGTK 4.1).
#include <gtk/gtk.h>
#include <sys/prctl.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "command_gateway.hpp"
#include "command_key.hpp"
#include "context_thread.hpp"
#include "local_service_launcher.hpp"
#include "main_window.hpp"
#include "page_scripts.hpp"
#include "sandbox_probe.hpp"
#include "stack_overflow_report.hpp"
#include "static_context.hpp"
#include "system_random.hpp"
#include "test_hooks.hpp"

namespace {

// Start-up failures have no window to show them in: standard error and the exit status.
constexpr int kStartupFailed = 101;

int finish(const lumora::host::TestHooks& hooks, int status) {
  if (hooks.exit_status_file) lumora::host::append_test_line(*hooks.exit_status_file, std::to_string(status));
  return status;
}

// Shown before any window exists, so it has no parent; the button reads Chinese in every locale.
void show_startup_error(const std::string& text) {
  GtkWidget* box =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_dialog_add_button(GTK_DIALOG(box), "确定", GTK_RESPONSE_OK);
  gtk_window_set_title(GTK_WINDOW(box), "Lumora");
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumora::host;
  prctl(PR_SET_NAME, "main", 0, 0, 0);
  install_stack_overflow_report();
  const TestHooks hooks = read_test_hooks(argc, argv);
  begin_web_sandbox_probe();

  auto key_bytes = system_random_key_bytes();
  if (!key_bytes) {
    std::fprintf(stderr, "启动Lumora失败：%s\n", key_bytes.error().c_str());
    return finish(hooks, kStartupFailed);
  }
  const std::string command_key = command_key_text(*key_bytes);
  const std::vector<std::string> scripts = page_scripts("linux", command_key);
  const std::string service_base = hooks.service_base.value_or(LUMORA_SERVICE_BASE);
  std::unique_ptr<CommandGateway> commands = make_command_gateway(service_base);

  std::optional<std::expected<StaticContext, std::string>> assembled;
  if (auto ran = run_on_large_stack_thread([&] { assembled.emplace(assemble_static_context()); }); !ran) {
    std::fprintf(stderr, "%s\n", ran.error().c_str());
    return finish(hooks, kStartupFailed);
  }
  if (!*assembled) {
    std::fprintf(stderr, "Lumora: cannot assemble the application context: %s\n", assembled->error().c_str());
    return finish(hooks, kStartupFailed);
  }
  const StaticContext& context = **assembled;

  const std::string identifier(context.identity.identifier);
  g_set_prgname(identifier.c_str());
  g_set_application_name(std::string(context.identity.product_name).c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "启动Lumora失败：无法连接图形显示\n");
    return finish(hooks, kStartupFailed);
  }
  gdk_set_program_class(identifier.c_str());  // WM_CLASS, matched by the desktop entry

  // Started from the desktop menu there is nobody to start the local service first: start it
  // here when nothing answers at the built-in loopback base, and stop it when the window ends.
  std::unique_ptr<LocalServiceProcess> local_service;
  if (const auto address = local_service_address(service_base)) {
    if (auto problem = foreign_service_problem(*address)) {
      std::fprintf(stderr, "Lumora：%s\n", problem->c_str());
      show_startup_error(*problem);
      return finish(hooks, kStartupFailed);
    }
    if (hooks.start_local_service) {
      std::error_code ec;
      const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
      auto started = start_local_service_if_absent(*address, service_binary_beside(self));
      if (started)
        local_service = std::move(*started);
      else
        std::fprintf(stderr, "Lumora：%s\n", started.error().c_str());  // the page then shows its own connection errors
    }
  }
  auto window = MainWindow::create(context, scripts, command_key, *commands, hooks);
  if (!window) {
    std::fprintf(stderr, "启动Lumora失败：%s\n", window.error().c_str());
    return finish(hooks, kStartupFailed);
  }
  gtk_main();
  window->reset();
  commands.reset();  // waits for downloads still running
  return finish(hooks, 0);
}
