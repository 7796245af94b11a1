/*
 * Turns the program's arguments, its environment and an optional JSON file into a CommandLine that
 * carries the ServiceConfig. parse_command_line runs three steps in order: read_arguments collects
 * the flags into ArgumentSettings without applying them, read_settings_file finds and reads the
 * file, and settle_config lays file, environment and flags over the defaults, each stronger than
 * the one before. Help stops after the first step, so a broken config file never hides the usage
 * text. Admin mode keeps words it does not take as flags as its own arguments instead of rejecting
 * them.
 */
#include "platform/service_config.hpp"

#include <cstdlib>

#include "contract_constants.hpp"

namespace lumora {

std::filesystem::path default_data_dir() {
  // An empty XDG_DATA_HOME or HOME counts as unset; when neither is usable, the data goes under
  // the current directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "lumora-service";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "lumora-service";
  }
  return std::filesystem::current_path() / "lumora-service-data";
}

std::optional<std::string> process_env(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable is treated as absent, so LUMORA_PORT= leaves the port from the file in
  // force.
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// The defaults shown for host and port come from the shared contract constants, so the text
// follows them.
std::string usage_text() {
  return "用法：lumora-service [--config 文件] [--data-dir 目录] [--port 端口] [--listen 地址] [--public-host 主机名]… "
         "[--allowed-origin 来源]… [--database-url 地址]\n"
         "      lumora-service admin [--data-dir 目录] code --mobile 手机号     "
         "最近一次发往该号码的验证码（本地发件箱）\n"
         "      lumora-service admin [--data-dir 目录] [--database-url 地址] feedbacks | optimizations\n"
         "      lumora-service admin [--data-dir 目录] notify (--user 编号|--mobile 手机号|--all)\n"
         "                           --title 标题 --content 内容 [--type 类型]\n"
         "\n"
         "配置文件（JSON，默认 ~/.config/lumora/service.json；环境变量优先于它，命令行参数优先于环境变量）：\n"
         "  data_dir, listen, port, public_hosts, allowed_origins, database_url, work_lease_seconds,\n"
         "  ai: base_url, api_key, model, asr_base_url, asr_api_key, asr_model,\n"
         "      timeout_seconds, connect_timeout_seconds, speech\n"
         "\n"
         "环境变量：\n"
         "  LUMORA_CONFIG            配置文件路径\n"
         "  LUMORA_DATA_DIR          数据目录（默认 ~/.local/share/lumora-service）\n"
         "  LUMORA_LISTEN            监听地址（默认 " +
         std::string(contract::kDefaultServiceHost) +
         "）\n"
         "  LUMORA_PORT              端口（默认 " +
         std::to_string(contract::kDefaultServicePort) +
         "）\n"
         "  LUMORA_PUBLIC_HOSTS      为他人提供服务时接受的主机名，逗号分隔\n"
         "  LUMORA_ALLOWED_ORIGINS   允许调用本服务的网页来源（如开发服务器 http://localhost:5173），逗号分隔\n"
         "  LUMORA_DATABASE_URL      PostgreSQL 连接地址（多个实例共用）；不设置则使用数据目录中的 SQLite\n"
         "  LUMORA_AI_BASE_URL       OpenAI 兼容接口地址（含 /v1）；不设置则使用离线规则引擎\n"
         "  LUMORA_AI_API_KEY        接口密钥\n"
         "  LUMORA_AI_MODEL          对话模型\n"
         "  LUMORA_ASR_BASE_URL      语音识别接口地址（默认同对话接口）\n"
         "  LUMORA_ASR_API_KEY       语音识别密钥（默认同对话接口）\n"
         "  LUMORA_ASR_MODEL         语音识别模型（默认 whisper-1）\n"
         "  LUMORA_AI_TIMEOUT_SECONDS          单次 AI 调用超时（秒，默认 60）\n"
         "  LUMORA_AI_CONNECT_TIMEOUT_SECONDS  连接超时（秒，默认 10）\n"
         "  LUMORA_SPEECH            设为 off 关闭面试官语音\n";
}

namespace {

std::expected<int, std::string> parse_port(const std::string& text) {
  char* end = nullptr;
  long port = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first non-digit, so "80x" leaves end on 'x' and is refused. An empty text
  // is checked separately because strtol returns 0 for it.
  if (text.empty() || *end != '\0' || port < 0 || port > 65535) return std::unexpected("端口无效：" + text);
  return static_cast<int>(port);
}

std::vector<std::string> split_hosts(const std::string& text) {
  std::vector<std::string> hosts;
  std::size_t start = 0;
  // The <= makes the text after the last comma a piece too: " a, ,b" yields a and b, and "" yields
  // nothing.
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string host = text.substr(start, comma - start);
    // For an all-space piece, find_first_not_of gives npos and everything is erased;
    // find_last_not_of then gives npos, and npos + 1 wraps to 0, which is harmless on the empty
    // string.
    host.erase(0, host.find_first_not_of(' '));
    host.erase(host.find_last_not_of(' ') + 1);
    if (!host.empty()) hosts.push_back(host);
    start = comma + 1;
  }
  return hosts;
}

// What the command line itself says; unset members leave the weaker sources in force.
struct ArgumentSettings {
  std::optional<std::filesystem::path> config_file;
  std::optional<std::filesystem::path> data_dir;
  std::optional<std::string> listen_address;
  std::optional<int> port;
  // Repeatable flags collect into vectors; an empty vector means the flag was not given.
  std::vector<std::string> public_hosts;
  std::vector<std::string> allowed_origins;
  std::optional<std::string> database_url;
};

// The flags themselves: help, admin and the values the others name.
std::expected<void, std::string> read_arguments(const std::vector<std::string>& args, CommandLine& cl,
                                                ArgumentSettings& given) {
  std::size_t i = 0;
  // admin is recognised only as the very first word.
  if (!args.empty() && args[0] == "admin") {
    cl.admin = true;
    i = 1;
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as this flag's value by advancing i, so the loop skips it. A last
    // word with no value is an error.
    auto value = [&]() -> std::expected<std::string, std::string> {
      if (i + 1 >= args.size()) return std::unexpected("参数 " + a + " 缺少取值");
      return args[++i];
    };
    // Help only sets a flag and the loop goes on, so a bad argument after it still fails.
    if (a == "--help" || a == "-h") {
      cl.show_help = true;
    } else if (a == "--config") {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      given.config_file = *v;
    } else if (a == "--data-dir") {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      given.data_dir = *v;
    } else if (a == "--database-url") {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      given.database_url = *v;
    } else if (a == "--port" && !cl.admin) {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      auto port = parse_port(*v);
      if (!port) return std::unexpected(port.error());
      given.port = *port;
    } else if (a == "--listen" && !cl.admin) {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      if (v->empty()) return std::unexpected("监听地址不能为空");
      given.listen_address = *v;
    } else if (a == "--public-host" && !cl.admin) {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      if (v->empty()) return std::unexpected("主机名不能为空");
      given.public_hosts.push_back(*v);
    } else if (a == "--allowed-origin" && !cl.admin) {
      auto v = value();
      if (!v) return std::unexpected(v.error());
      if (v->empty()) return std::unexpected("网页来源不能为空");
      given.allowed_origins.push_back(*v);
    } else if (cl.admin) {
      cl.admin_args.push_back(a);
    } else {
      return std::unexpected("未知参数：" + a);
    }
  }
  return {};
}

// A file named on the command line or in the environment must exist; the default may not.
std::expected<ConfigFile, std::string> read_settings_file(const ArgumentSettings& given, const EnvLookup& env,
                                                          ServiceConfig& config) {
  ConfigFile file;
  std::filesystem::path file_path;
  if (given.config_file)
    file_path = *given.config_file;
  else if (auto named = env("LUMORA_CONFIG"))
    file_path = *named;
  // Records whether the path came from the flag or from LUMORA_CONFIG, before the default replaces
  // the empty path.
  const bool named = !file_path.empty();
  if (!named) file_path = default_config_file(env);
  std::error_code ec;
  // A named file that does not exist fails in read_config_file. The default file is read only if
  // it exists, and an error from exists counts as absent.
  if (named || (!file_path.empty() && std::filesystem::exists(file_path, ec))) {
    auto read = read_config_file(file_path);
    if (!read) return std::unexpected(read.error());
    file = std::move(*read);
    config.config_file = file_path;
    // ai_settings is set only when a file was read; otherwise the config keeps whatever it already
    // held.
    config.ai_settings = file.ai;
  }
  // Without a file the returned ConfigFile is all unset, so settle_config applies only defaults,
  // environment and flags.
  return file;
}

// The file, then the environment, then the command line: each stronger than the one before.
std::expected<void, std::string> settle_config(const ConfigFile& file, const EnvLookup& env,
                                               const ArgumentSettings& given, ServiceConfig& config) {
  // Unlike the other members, data_dir always gets a value here; the others keep what config
  // already held when the file is silent.
  config.data_dir = file.data_dir.value_or(default_data_dir());
  if (file.listen_address) config.listen_address = *file.listen_address;
  if (file.port) config.port = *file.port;
  if (file.public_hosts) config.public_hosts = *file.public_hosts;
  if (file.allowed_origins) config.allowed_origins = *file.allowed_origins;
  if (file.database_url) config.database_url = *file.database_url;
  // work_lease_seconds has neither an environment variable nor a flag, so the file is its only
  // source.
  if (file.work_lease_seconds) config.work_lease_seconds = *file.work_lease_seconds;

  if (auto v = env("LUMORA_DATA_DIR")) config.data_dir = *v;
  if (auto v = env("LUMORA_LISTEN")) config.listen_address = *v;
  if (auto v = env("LUMORA_PORT")) {
    auto port = parse_port(*v);
    // A bad LUMORA_PORT is an error even when --port would replace it, because the environment is
    // checked before the flags.
    if (!port) return std::unexpected("LUMORA_PORT " + port.error());
    config.port = *port;
  }
  // An environment list replaces the file's list entirely, and a list of only commas gives an
  // empty list.
  if (auto v = env("LUMORA_PUBLIC_HOSTS")) config.public_hosts = split_hosts(*v);
  if (auto v = env("LUMORA_ALLOWED_ORIGINS")) config.allowed_origins = split_hosts(*v);
  if (auto v = env("LUMORA_DATABASE_URL")) config.database_url = *v;

  if (given.data_dir) config.data_dir = *given.data_dir;
  if (given.listen_address) config.listen_address = *given.listen_address;
  if (given.port) config.port = *given.port;
  // Flag lists replace whatever the environment or file gave; they do not add to it.
  if (!given.public_hosts.empty()) config.public_hosts = given.public_hosts;
  if (!given.allowed_origins.empty()) config.allowed_origins = given.allowed_origins;
  if (given.database_url) config.database_url = *given.database_url;
  return {};
}

}  // namespace

std::expected<CommandLine, std::string> parse_command_line(const std::vector<std::string>& args, const EnvLookup& env) {
  CommandLine cl;
  ArgumentSettings given;
  if (auto read = read_arguments(args, cl, given); !read) return std::unexpected(read.error());
  // Help returns before any file is read, so the config it carries holds nothing settled.
  if (cl.show_help) return cl;
  auto file = read_settings_file(given, env, cl.config);
  if (!file) return std::unexpected(file.error());
  if (auto settled = settle_config(*file, env, given, cl.config); !settled) return std::unexpected(settled.error());
  return cl;
}

}  // namespace lumora
