/*
 * Runs the operator commands behind lumora-service admin. run_admin_command dispatches on args[0]:
 * "code" reads the SMS outbox file without touching the database, while the others open the
 * database from the configuration, take one connection and either print records as JSON lines or
 * publish a notice. Results go to out, complaints to err, and the return value is the exit status:
 * 0 on success, 1 when data or the database is missing, 2 on bad usage.
 */
#include "services/admin_commands.hpp"

#include <optional>

#include "app_context.hpp"
#include "http/envelope.hpp"
#include "http/json_body.hpp"
#include "platform/clock.hpp"
#include "platform/outbox_sms_sink.hpp"
#include "storage/database.hpp"
#include "storage/records/feedback_record.hpp"
#include "storage/records/notice_record.hpp"
#include "storage/records/resume_optimization_record.hpp"

namespace lumora {

namespace {

// Always returns 0, so an empty list still succeeds and prints nothing.
int print_lines(const Json& list, std::ostream& out) {
  for (const auto& item : list) out << dump_json(item) << "\n";
  return 0;
}

int notify(const Database::Lease& db, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::int64_t> user;
  std::optional<std::string> mobile, title, content;
  std::string type = "系统通知";
  bool all = false;
  // Starts at 1 because args[0] is the command name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const auto& a = args[i];
    bool has_value = i + 1 < args.size();
    if (a == "--all")
      all = true;
    else if (a == "--user" && has_value) {
      user = parse_id(args[++i]);
      if (!user) {
        err << "用户编号无效：" << args[i] << "\n";
        return 2;
      }
    } else if (a == "--mobile" && has_value)
      mobile = args[++i];
    else if (a == "--title" && has_value)
      title = args[++i];
    else if (a == "--content" && has_value)
      content = args[++i];
    else if (a == "--type" && has_value)
      type = args[++i];
    else {
      err << "未知参数或缺少取值：" << a << "\n";
      return 2;
    }
  }
  // Exactly one recipient selector: --all together with --user, or no selector at all, is
  // rejected.
  if (static_cast<int>(all) + static_cast<int>(user.has_value()) + static_cast<int>(mobile.has_value()) != 1) {
    err << "请用 --user、--mobile 或 --all 中的一个指定接收者\n";
    return 2;
  }
  if (!title || is_blank(*title) || !content || is_blank(*content)) {
    err << "通知需要 --title 和 --content\n";
    return 2;
  }
  const int published = publish_notice(db, {all, user, mobile}, *title, *content, type, system_seconds());
  // With --all, publishing zero notices is still success; for one user or mobile it means no
  // account matched.
  if (published == 0 && !all) {
    err << "没有找到该用户\n";
    return 1;
  }
  out << "已发布通知 " << published << " 条\n";
  return 0;
}

// Reads the local outbox only: a service that sends real SMS has no codes to show.
int latest_code(const ServiceConfig& config, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err) {
  // Accepts only the exact form code --mobile NUMBER.
  if (args.size() != 3 || args[1] != "--mobile") {
    err << "用法：lumora-service admin code --mobile 手机号\n";
    return 2;
  }
  const auto outbox = config.data_dir / kSmsOutboxFileName;
  if (auto code = latest_outbox_code(outbox, args[2])) {
    out << *code << "\n";
    return 0;
  }
  err << "没有找到该手机号的验证码（" << outbox.string() << "）\n";
  return 1;
}

}  // namespace

int run_admin_command(const ServiceConfig& config, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err) {
  if (args.empty()) {
    err << "请指定管理命令：code、feedbacks、optimizations 或 notify\n";
    return 2;
  }
  if (args[0] == "code") return latest_code(config, args, out, err);
  const auto file = config.data_dir / "lumora.db";
  // Without a database URL the local file must already exist, so a mistyped data directory is
  // reported before anything is opened.
  if (config.database_url.empty() && !std::filesystem::exists(file)) {
    err << "数据目录中没有数据库：" << file.string() << "\n";
    return 1;
  }
  auto db = open_database(config);
  if (!db) {
    err << db.error() << "\n";
    return 1;
  }
  auto lease = (*db)->connection();
  if (args[0] == "feedbacks") return print_lines(list_all_feedbacks(lease), out);
  if (args[0] == "optimizations") return print_lines(list_all_resume_optimizations(lease), out);
  if (args[0] == "notify") return notify(lease, args, out, err);
  err << "未知管理命令：" << args[0] << "\n";
  return 2;
}

}  // namespace lumora
