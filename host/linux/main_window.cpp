/*
 * Builds the main window and wires it to the page. A web profile serves the private origin, and a
 * transfer server runs beside it. A user content manager carries the page scripts and an optional
 * font sheet into a web view, and a GTK window wraps that view. Native window operations, dialogs,
 * system handling and the bridge transport are then attached. The page is loaded only after all of
 * them exist. Destroying the window closes the transport and ends the GTK main loop.
 */
#include "main_window.hpp"

#include "asset_scheme.hpp"
#include "chinese_font.hpp"
#include "content_policy.hpp"
#include "interface_font.hpp"
#include "private_origin.hpp"
#include "rendering_policy.hpp"
#include "window_icon.hpp"

namespace lumora::host {

namespace {

// Each script is injected into the top frame at document start, so it runs before the page's own
// code, in vector order.
void install_page_scripts(WebKitUserContentManager* content, const std::vector<std::string>& scripts) {
  for (const auto& source : scripts) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
}

// Without a system Chinese font an empty family name is passed, and an empty sheet means nothing
// is installed.
void install_interface_font(WebKitUserContentManager* content) {
  const auto family = system_chinese_font_family();
  const std::string css = interface_font_style_sheet(family.value_or(""));
  if (css.empty()) return;  // the interface's own font list applies
  WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(css.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                            WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(content, sheet);
  webkit_user_style_sheet_unref(sheet);
}

GdkPixbuf* window_icon() {
  constexpr int kSide = 32;
  const std::string_view rgba = icons::kWindowIconRgba;
  // A 32 by 32 RGBA image needs exactly 4096 bytes; any other size gives no icon rather than
  // reading past the data.
  if (rgba.size() != kSide * kSide * 4) return nullptr;
  // The embedded bytes live for the whole process, so the pixbuf may borrow them.
  return gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(rgba.data()), GDK_COLORSPACE_RGB, TRUE, 8, kSide,
                                  kSide, kSide * 4, nullptr, nullptr);
}

}  // namespace

std::expected<std::unique_ptr<MainWindow>, std::string> MainWindow::create(const StaticContext& context,
                                                                           const std::vector<std::string>& page_scripts,
                                                                           const std::string& command_key,
                                                                           CommandGateway& commands,
                                                                           const TestHooks& hooks) {
  // The constructor is private, so create is the only way to build a window, and it needs a plain
  // new.
  std::unique_ptr<MainWindow> self(new MainWindow());
  const WindowSettings& settings = context.window;

  // On any early return, self is destroyed with only the members set so far.
  auto profile = make_web_profile(context.identity.identifier);
  if (!profile) return std::unexpected(profile.error());
  self->profile_ = std::move(*profile);
  WebKitWebContext* web = self->profile_.context.get();
  // The server comes before the origin content because the content policy must allow connections
  // to the server's origin.
  self->transfer_server_ = std::make_unique<TransferServer>(self->transfers_);
  const std::string& transfer_origin = self->transfer_server_->origin();
  self->origin_content_.reset(new PrivateOriginContent{
      context.assets, with_connect_source(content_policy_of(context.assets), transfer_origin), self->transfers_});
  serve_private_origin(web, *self->origin_content_);

  // The _new call returns a full reference, which adopt_ref takes over.
  self->content_ = adopt_ref(webkit_user_content_manager_new());
  install_page_scripts(self->content_.get(), page_scripts);
  install_interface_font(self->content_.get());

  // Pages may not open windows by themselves, and mock capture devices are enabled only by the
  // test hook.
  WebKitSettings* web_settings = webkit_settings_new_with_settings(
      "enable-javascript", TRUE, "enable-media-stream", TRUE, "enable-mock-capture-devices",
      hooks.mock_capture_devices ? TRUE : FALSE, "javascript-can-open-windows-automatically", FALSE, nullptr);
  choose_rendering_policy(web_settings);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web, "user-content-manager",
                                            self->content_.get(), "settings", web_settings,
                                            "is-controlled-by-automation", hooks.automation ? TRUE : FALSE, nullptr));
  // Our reference from _new is dropped once the view has been given the settings.
  g_object_unref(web_settings);
  if (!view) return std::unexpected("cannot create the web view");
  self->view_ = WEBKIT_WEB_VIEW(view);
  self->instruments_ =
      attach_test_instruments(hooks, context.identity.product_name, web, self->content_.get(), self->view_);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!window) return std::unexpected("cannot create the window");
  self->window_ = window;
  GtkWindow* gtk_window = GTK_WINDOW(window);
  const std::string title(settings.title);
  const std::string role(settings.label);
  gtk_window_set_title(gtk_window, title.c_str());
  gtk_window_set_role(gtk_window, role.c_str());
  gtk_window_set_default_size(gtk_window, settings.width, settings.height);
  // Only the minimum size is read, because only GDK_HINT_MIN_SIZE is passed.
  GdkGeometry hints{};
  hints.min_width = settings.min_width;
  hints.min_height = settings.min_height;
  gtk_window_set_geometry_hints(gtk_window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(gtk_window, settings.centred ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_resizable(gtk_window, settings.resizable);
  gtk_window_set_decorated(gtk_window, settings.decorated);
  if (GdkPixbuf* icon = window_icon()) {
    // GTK keeps its own reference to the icon, so the local one is released.
    gtk_window_set_icon(gtk_window, icon);
    g_object_unref(icon);
  }
  gtk_container_add(GTK_CONTAINER(window), view);

  self->operations_ = std::make_unique<NativeWindowOperations>(gtk_window, self->view_);
  self->dialogs_ = std::make_unique<NativeDialogs>(gtk_window, hooks);
  self->system_handler_ = std::make_unique<NativeSystemHandler>(hooks);
  // Without a transfer origin, the bridge's transfer address is the entry address joined with the
  // transfer path minus its first character.
  self->transport_ = std::make_unique<BridgeTransport>(
      self->content_.get(), self->view_, command_key,
      BridgeTransport::Services{commands, *self->dialogs_, *self->operations_, *self->system_handler_, self->transfers_,
                                transfer_origin.empty()
                                    ? std::string(kEntryAddress) + std::string(kTransferPath).substr(1)
                                    : transfer_origin + std::string(kTransferPath)});
  self->navigation_ = std::make_unique<NavigationGuard>(self->view_);
  self->media_ = std::make_unique<MediaPermission>(self->view_);
  // The unary + turns the captureless lambda into a plain function pointer for G_CALLBACK; the
  // transport is closed before the loop quits.
  self->destroy_signal_ = SignalConnection(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer transport) {
                                             static_cast<BridgeTransport*>(transport)->close();
                                             gtk_main_quit();
                                           }),
                                           self->transport_.get());

  // Loaded last, so the page's first messages find the bridge and every handler already in place.
  const std::string entry = std::string(kEntryAddress) + hooks.start_path;
  webkit_web_view_load_uri(self->view_, entry.c_str());
  gtk_widget_show_all(window);
  gtk_window_present(gtk_window);
  gtk_widget_grab_focus(view);
  return self;
}

// The transport is reset first, since it refers to the dialogs, operations and system handler; the
// remaining members then go in reverse declaration order.
MainWindow::~MainWindow() {
  // Handlers go before the objects they serve.
  transport_.reset();
  navigation_.reset();
  media_.reset();
  instruments_.reset();
  destroy_signal_.reset();
  operations_.reset();
  dialogs_.reset();
}

}  // namespace lumora::host
