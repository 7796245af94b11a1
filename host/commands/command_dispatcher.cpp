/*
 * Routes a page command by name to its handler and hands the outcome to the `done` callback.
 * Arguments are checked with text_argument first, and a bad argument fails at once. File reads and
 * export writes finish before dispatch returns. Downloads run on their own threads in
 * `downloads_`.
 */
#include "command_dispatcher.hpp"

#include <string>

#include "command_args.hpp"
#include "curl_runtime.hpp"
#include "download_remote_file.hpp"
#include "read_selected_file.hpp"
#include "write_export_file.hpp"

namespace lumora::commands {

namespace {

constexpr std::string_view kReadSelectedFile = "read_selected_file";
constexpr std::string_view kDownloadRemoteFile = "download_remote_file";
constexpr std::string_view kWriteExportFile = "write_export_file";

}  // namespace

CommandDispatcher::CommandDispatcher(PickedFiles& picked, std::string_view service_base) : picked_(picked) {
  init_curl_once();  // here, on the main thread, before any worker exists
  // A service base that is empty or not http(s) gives an empty origin. download_remote_file then
  // treats no address as the trusted origin, so every internal peer is refused.
  download_route_.trusted_origin = http_origin(service_base).value_or("");
}

CommandDispatcher::~CommandDispatcher() = default;

void CommandDispatcher::dispatch(std::string_view name, const nlohmann::json& args, CommandDone done) {
  if (name == kReadSelectedFile) {
    auto path = text_argument(args, "path", kReadSelectedFile);
    if (!path) return done(std::unexpected(std::move(path.error())));
    return done(read_selected_file(*path, picked_));
  }
  if (name == kDownloadRemoteFile) {
    auto url = text_argument(args, "url", kDownloadRemoteFile);
    if (!url) return done(std::unexpected(std::move(url.error())));
    // The lambda keeps `this` and reads `download_route_` from a worker thread. This works because
    // `downloads_` is declared after `download_route_`, so it is destroyed first and its
    // destructor joins every worker before the route goes away.
    downloads_.start([this, url = std::move(*url), done = std::move(done)](std::stop_token stop) {
      done(download_remote_file(url, download_route_, stop));
    });
    return;
  }
  if (name == kWriteExportFile) {
    auto path = text_argument(args, "path", kWriteExportFile);
    if (!path) return done(std::unexpected(std::move(path.error())));
    auto text = text_argument(args, "text", kWriteExportFile);
    if (!text) return done(std::unexpected(std::move(text.error())));
    return done(write_export_file(*path, *text, save_targets_));
  }
  done(std::unexpected("unknown command `" + std::string(name) + "`"));
}

}  // namespace lumora::commands
