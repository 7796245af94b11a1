/*
 * Works out where the service keeps its data and turns the command-line words into a CommandLine:
 * server options fill cl.config, while after a leading "admin" the server-only flags and any other
 * word are collected in admin_args for the admin command.
 */
#include "service_config.hpp"

#include <cstdlib>

namespace lumora {

// Tries XDG_DATA_HOME, then HOME/.local/share, then the working directory; a variable that is set
// but empty counts as unset.
std::filesystem::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "lumora-service";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "lumora-service";
  }
  return std::filesystem::current_path() / "lumora-service-data";
}

std::string usage_text() {
  return "用法：lumora-service [--data-dir 目录] [--port 端口] [--listen 地址] [--public-host 主机名]…\n"
         "      lumora-service admin [--data-dir 目录] feedbacks\n"
         "      lumora-service admin [--data-dir 目录] notify (--user 编号|--mobile 手机号|--all)\n"
         "                           --title 标题 --content 内容 [--type 类型]\n";
}

std::expected<CommandLine, std::string> parse_command_line(const std::vector<std::string>& args) {
  CommandLine cl;
  cl.config.data_dir = default_data_dir();
  std::size_t i = 0;
  if (!args.empty() && args[0] == "admin") {
    cl.admin = true;
    i = 1;
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Consumes the next word by advancing i, so the loop skips the value; a flag in last place is
    // an error.
    auto value = [&]() -> std::expected<std::string, std::string> {
      if (i + 1 >= args.size()) return std::unexpected("参数 " + a + " 缺少取值");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      cl.show_help = true;
    } else if (a == "--data-dir") {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      cl.config.data_dir = *v;
    } else if (a == "--port" && !cl.admin) {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      char* end = nullptr;
      long port = std::strtol(v->c_str(), &end, 10);
      // end must reach the terminator, so "80x" fails; 0 to 65535 is accepted.
      if (v->empty() || *end != '\0' || port < 0 || port > 65535) {
        return std::unexpected("端口无效：" + *v);
      }
      cl.config.port = static_cast<int>(port);
    } else if (a == "--listen" && !cl.admin) {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      if (v->empty()) return std::unexpected("监听地址不能为空");
      cl.config.listen_address = *v;
    } else if (a == "--public-host" && !cl.admin) {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      if (v->empty()) return std::unexpected("主机名不能为空");
      // Repeatable: each --public-host adds one entry.
      cl.config.public_hosts.push_back(*v);
    } else if (cl.admin) {
      // The admin subcommand name itself lands here too, as admin_args[0].
      cl.admin_args.push_back(a);
    } else {
      return std::unexpected("未知参数：" + a);
    }
  }
  return cl;
}

}  // namespace lumora
