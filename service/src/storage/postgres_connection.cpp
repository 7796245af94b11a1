/*
 * Implements SqlConnection and StatementBackend over libpq. A statement rewrites ? placeholders to
 * $n, collects bound values as text along with their type Oids, and runs on its first step. It
 * runs through a server-side prepared statement cached per connection by SQL text, or unprepared
 * once that cache is full. Rows are then read by index from the held result. Every run stores its
 * rows-changed count in the connection's changes_, which changes() reports.
 * open_postgres_connection connects, silences notices and sets encoding, statement timeout and
 * UTC; redacted_database_url masks passwords for messages.
 */
#include "storage/postgres_connection.hpp"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include "storage/postgres_placeholders.hpp"

namespace lumora {

namespace {

// Parameter types as PostgreSQL knows them; a NULL goes untyped so the server takes the column's.
constexpr Oid kInt8 = 20;
constexpr Oid kFloat8 = 701;
constexpr Oid kText = 25;

// Owning deleters free every result and connection on each path, including when checked throws.
struct ResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

struct ConnectionFree {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using Connection = std::unique_ptr<PGconn, ConnectionFree>;

// libpq messages can run over several lines; only the first is kept. A null message gives an empty
// string.
std::string first_line(const char* message) {
  std::string text = message ? message : "";
  if (const auto end = text.find('\n'); end != std::string::npos) text.resize(end);
  return text;
}

// Throws unless the result is a success; gives the rows changed.
std::int64_t checked(PGconn* conn, const Result& result, std::string_view what) {
  // A null result, such as when libpq could not send the query, counts as fatal, and its message
  // is taken from the connection instead.
  const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
    throw DatabaseError(std::string(what) + ": " +
                        first_line(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn)));
  const char* tuples = PQcmdTuples(result.get());
  // PQcmdTuples is empty for commands that carry no count, such as BEGIN, and those give 0.
  return tuples && *tuples ? std::atoll(tuples) : 0;
}

// Statements this connection has prepared on the server, by their SQL: the same few dozen serve
// every request, and the server then plans each once rather than at every use.
class PreparedNames {
 public:
  // The server-side name of the statement, prepared now if it is new; nothing when too many are
  // kept already (the statement then runs unprepared).
  const std::string* name_for(PGconn* conn, const std::string& sql, const std::vector<Oid>& types) {
    if (auto it = names_.find(sql); it != names_.end()) return &it->second;
    if (names_.size() >= kKept) return nullptr;
    // Names are s0, s1, … by count; entries are never removed, so no name repeats on one
    // connection.
    std::string name = "s" + std::to_string(names_.size());
    const Result prepared(PQprepare(conn, name.c_str(), sql.c_str(), static_cast<int>(types.size()), types.data()));
    // checked throws on failure before emplace, so a statement the server refused is never cached.
    checked(conn, prepared, "prepare");
    return &names_.emplace(sql, std::move(name)).first->second;
  }

 private:
  static constexpr std::size_t kKept = 256;
  std::unordered_map<std::string, std::string> names_;
};

class PostgresStatement final : public StatementBackend {
 public:
  // Holds references to its connection's prepared-name cache and change counter, so it must not
  // outlive the PostgresConnection that made it.
  PostgresStatement(PGconn* conn, PreparedNames& prepared, std::int64_t& changes, std::string_view sql)
      : conn_(conn), prepared_(prepared), changes_(changes), sql_(numbered_placeholders(sql)) {}

  void bind_integer(int index, std::int64_t value) override { set(index, std::to_string(value), kInt8); }
  void bind_real(int index, double value) override {
    char buf[32];
    // to_chars without a format gives the shortest text that reads back as the same double; 32
    // characters are enough for any value.
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    set(index, std::string(buf, end), kFloat8);
  }
  void bind_text(int index, std::string_view value) override { set(index, std::string(value), kText); }
  // An empty optional becomes a null pointer in run_once, which libpq sends as SQL NULL.
  void bind_null(int index) override { set(index, std::nullopt, 0); }

  bool step() override {
    if (!result_) run_once();
    // row_ starts at -1, so with two rows the steps return true, true, then false.
    return ++row_ < PQntuples(result_.get());
  }
  bool is_null(int column) const override { return PQgetisnull(result_.get(), row_, column) != 0; }
  std::int64_t integer(int column) const override {
    const auto text = cell(column);
    std::int64_t value = 0;
    // Example: for "3.75", from_chars takes 3 and stops at the dot, so real gives 3.75 and the
    // cast gives 3. For "1e5", the result is 100000. Empty text, from NULL or a missing row, gives
    // 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A real column read as a whole number (as SQLite does): its integral part.
    if (error == std::errc() && end != text.data() + text.size()) return static_cast<std::int64_t>(real(column));
    return value;
  }
  double real(int column) const override {
    const auto text = cell(column);
    double value = 0;
    // A failed parse leaves value at 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
  std::string text(int column) const override { return std::string(cell(column)); }

 private:
  void set(int index, std::optional<std::string> value, Oid type) {
    // Indexes are 1-based. Binding index 3 first grows both vectors to 3, and the unset slots stay
    // empty with type 0, which are sent as NULL.
    const auto at = static_cast<std::size_t>(index - 1);
    if (values_.size() <= at) {
      values_.resize(at + 1);
      types_.resize(at + 1, 0);
    }
    values_[at] = std::move(value);
    types_[at] = type;
  }
  void run_once() {
    std::vector<const char*> pointers;
    pointers.reserve(values_.size());
    // These pointers point into values_ and stay valid through the call. Every parameter and the
    // result use text format.
    for (const auto& v : values_) pointers.push_back(v ? v->c_str() : nullptr);
    const auto count = static_cast<int>(values_.size());
    if (const auto* name = prepared_.name_for(conn_, sql_, types_))
      result_.reset(PQexecPrepared(conn_, name->c_str(), count, pointers.data(), nullptr, nullptr, 0));
    else
      result_.reset(PQexecParams(conn_, sql_.c_str(), count, types_.data(), pointers.data(), nullptr, nullptr, 0));
    // On failure, checked throws here, so step never reaches PQntuples through this path.
    changes_ = checked(conn_, result_, "query");
  }
  std::string_view cell(int column) const {
    // A NULL cell or a row outside the result reads as empty text.
    if (row_ < 0 || row_ >= PQntuples(result_.get()) || PQgetisnull(result_.get(), row_, column)) return {};
    return {PQgetvalue(result_.get(), row_, column),
            static_cast<std::size_t>(PQgetlength(result_.get(), row_, column))};
  }

  PGconn* conn_;
  PreparedNames& prepared_;
  std::int64_t& changes_;
  std::string sql_;
  std::vector<std::optional<std::string>> values_;
  std::vector<Oid> types_;
  Result result_;
  int row_ = -1;
};

class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(Connection conn) : conn_(std::move(conn)) {}

  SqlDialect dialect() const override { return SqlDialect::postgres; }
  std::unique_ptr<StatementBackend> prepare(std::string_view sql) override {
    // Every statement from one connection shares its prepared-name cache and writes its change
    // count into changes_.
    return std::make_unique<PostgresStatement>(conn_.get(), prepared_, changes_, sql);
  }
  void exec(std::string_view sql) override {
    const std::string text(sql);
    const Result result(PQexec(conn_.get(), text.c_str()));
    changes_ = checked(conn_.get(), result, "exec");
  }
  std::int64_t last_insert_id() override {
    const Result result(PQexec(conn_.get(), "SELECT lastval()"));
    checked(conn_.get(), result, "lastval");
    // lastval is per session; with no sequence value drawn yet the server errors and checked
    // throws.
    return std::atoll(PQgetvalue(result.get(), 0, 0));
  }
  std::int64_t changes() override { return changes_; }
  // The key is a number the service chose, never outside text.
  void begin(std::int64_t serialize_key) override {
    // The advisory lock lasts until commit or rollback, so transactions begun with the same key
    // run one at a time across every connection to the database.
    exec("BEGIN; SELECT pg_advisory_xact_lock(" + std::to_string(serialize_key) + ")");
  }
  // noexcept: any failure is ignored, and PQclear accepts a null result.
  void rollback() noexcept override { PQclear(PQexec(conn_.get(), "ROLLBACK")); }
  bool reusable() const override {
    // True only for an open connection outside any transaction, so one left mid-transaction or
    // aborted reports false.
    return PQstatus(conn_.get()) == CONNECTION_OK && PQtransactionStatus(conn_.get()) == PQTRANS_IDLE;
  }

 private:
  Connection conn_;
  PreparedNames prepared_;
  std::int64_t changes_ = 0;
};

// Replaces libpq's default notice handler, which prints server notices to stderr.
void ignore_notice(void* /*arg*/, const char* /*message*/) {}

}  // namespace

std::expected<std::unique_ptr<SqlConnection>, std::string> open_postgres_connection(const std::string& url) {
  // Settings before the URL are defaults the URL may override.
  const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {"10", "lumora-service", url.c_str(), nullptr};
  // An expand_dbname of 1 lets the dbname value be a whole connection string or URL.
  Connection conn(PQconnectdbParams(keys, values, 1));
  // A null connection comes only from libpq failing to allocate one.
  if (!conn) return std::unexpected(std::string("无法连接数据库：内存不足"));
  if (PQstatus(conn.get()) != CONNECTION_OK)
    return std::unexpected("无法连接数据库 " + redacted_database_url(url) + "：" +
                           first_line(PQerrorMessage(conn.get())));
  PQsetNoticeProcessor(conn.get(), ignore_notice, nullptr);
  auto connection = std::make_unique<PostgresConnection>(std::move(conn));
  try {
    // A statement that waits this long is stuck (a lock never given back); the request fails.
    connection->exec("SET client_encoding = 'UTF8'; SET statement_timeout = '30s'; SET TIME ZONE 'UTC'");
  } catch (const DatabaseError& e) {
    // Returning here destroys connection, which closes it.
    return std::unexpected(std::string("数据库设置失败：") + e.what());
  }
  return connection;
}

std::string redacted_database_url(std::string_view url) {
  std::string text(url);
  const auto scheme = text.find("://");
  if (scheme != std::string::npos) {
    const auto at = text.find('@', scheme);
    const auto colon = text.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at)
      text.replace(colon + 1, at - colon - 1, "***");
  }
  // key=value form, and a password given as a URL parameter.
  constexpr std::string_view key = "password=";
  // Example: "host=db password=secret user=app" becomes "host=db password=*** user=app". The
  // search resumes past each match, so every occurrence is masked.
  for (auto pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos + 1)) {
    const auto start = pos + key.size();
    auto end = text.find_first_of(" &", start);
    if (end == std::string::npos) end = text.size();
    text.replace(start, end - start, "***");
  }
  return text;
}

}  // namespace lumora
