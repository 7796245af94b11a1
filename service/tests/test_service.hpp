#pragma once
// An in-process service on a free loopback port, with its own data directory and a clock the
// test can move.
#include <httplib.h>

#include <atomic>
#include <concepts>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app_context.hpp"
#include "http/api_error.hpp"
#include "http/service_server.hpp"
#include "test_database.hpp"

namespace lumora::testing {

struct Answer {
  int status = 0;
  Json body;
  httplib::Headers headers;
  Json data() const { return body.is_object() && body.contains("data") ? body["data"] : Json(); }
  int code() const { return body.is_object() && body.contains("code") ? body["code"].get<int>() : 0; }
  std::string msg() const { return body.is_object() && body.contains("msg") ? body["msg"].get<std::string>() : ""; }
};

class TestService {
 public:
  // `allowed_origins`: web pages allowed besides the window, as the setting of that name.
  explicit TestService(std::vector<std::string> allowed_origins = {}) {
    char pattern[] = "/tmp/lumora-service-test-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    ServiceConfig config;
    config.data_dir = dir_ / "data";
    config.allowed_origins = std::move(allowed_origins);
    config.database_url = database_.url();
#ifdef LUMORA_SERVICE_BINARY
    // Uploaded files are read by the service's own executable, not by this test program.
    config.document_reader = LUMORA_SERVICE_BINARY;
#endif
    auto opened = open_app_context(config, [this] { return now_.load(); });
    if (!opened) throw std::runtime_error(opened.error());
    ctx_ = std::move(*opened);
    server_ = std::make_unique<ServiceServer>(*ctx_);
    auto port = server_->bind("127.0.0.1", 0);
    if (!port) throw std::runtime_error(port.error());
    port_ = *port;
    thread_ = std::thread([this] { server_->serve(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~TestService() {
    server_->stop();
    thread_.join();
    server_.reset();
    ctx_.reset();
    std::filesystem::remove_all(dir_);
  }

  AppContext& ctx() { return *ctx_; }
  const std::filesystem::path& data_dir() const { return ctx_->config.data_dir; }
  int port() const { return port_; }
  void advance(std::int64_t seconds) { now_ += seconds; }
  std::int64_t now() const { return now_.load(); }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(30, 0);
    return c;
  }

  // Sends a request to a path under /api/app/; body_text is sent as JSON when not empty.
  Answer call(const std::string& method, const std::string& path, const std::string& body_text = "",
              const std::string& token = "", httplib::Headers extra = {}) const {
    auto c = client();
    httplib::Headers headers = std::move(extra);
    if (!token.empty()) headers.emplace("Authorization", "JWT " + token);
    std::string url = path.rfind("/", 0) == 0 ? path : "/api/app/" + path;
    auto r = [&] {
      if (method == "POST") return c.Post(url, headers, body_text, "application/json");
      if (method == "PATCH") return c.Patch(url, headers, body_text, "application/json");
      if (method == "DELETE") return c.Delete(url, headers);
      if (method == "OPTIONS") return c.Options(url, headers);
      return c.Get(url, headers);
    }();
    Answer a;
    if (!r) return a;
    a.status = r->status;
    a.headers = r->headers;
    a.body = r->body.empty() ? Json() : Json::parse(r->body, nullptr, false);
    return a;
  }

  template <class J>
  requires std::same_as<std::decay_t<J>, Json> Answer call(const std::string& method, const std::string& path,
                                                           const J& body, const std::string& token)
  const { return call(method, path, body.dump(), token); }

  // The last code the outbox holds for a number.
  std::string outbox_code(const std::string& mobile) const {
    std::ifstream in(data_dir() / "sms-outbox.jsonl");
    std::string line, code;
    while (std::getline(in, line)) {
      Json j = Json::parse(line);
      if (j["mobile"] == mobile) code = j["code"].get<std::string>();
    }
    return code;
  }

  // Signs in through the outbox and gives the access token.
  std::string sign_in(const std::string& mobile) {
    auto sent = call("POST", "send_phone_sms_code/", Json{{"mobile", mobile}}, "");
    EXPECT_EQ(sent.status, 200) << sent.body.dump();
    auto login = call("POST", "phone_login/", Json{{"mobile", mobile}, {"sms_code", outbox_code(mobile)}}, "");
    EXPECT_EQ(login.status, 200) << login.body.dump();
    return login.data()["token"]["access"].get<std::string>();
  }

  // Uploads a file as the resume form does.
  Answer upload(const std::string& token, const std::string& name, const std::string& bytes,
                const std::string& file_type = "") const {
    auto c = client();
    httplib::MultipartFormDataItems items = {
        {"file", bytes, name, "application/octet-stream"},
        {"name", name, "", ""},
        {"file_type", file_type.empty() ? name.substr(name.rfind('.') + 1) : file_type, "", ""},
    };
    auto r = c.Post("/api/app/resumes/", {{"Authorization", "JWT " + token}}, items);
    Answer a;
    if (!r) return a;
    a.status = r->status;
    a.body = Json::parse(r->body, nullptr, false);
    return a;
  }

  // Number of rows in a table belonging to a user (tables with a user_id column).
  std::int64_t rows_of(const std::string& table, std::int64_t user_id) {
    auto db = ctx_->db->connection();
    auto row = db.prepare("SELECT COUNT(*) FROM " + table + " WHERE user_id = ?");
    row.bind_all(user_id);
    row.step();
    return row.integer(0);
  }

 private:
  std::filesystem::path dir_;
  TestDatabase database_;  // outlives the context that uses it
  std::atomic<std::int64_t> now_{1'760'000'000};
  std::unique_ptr<AppContext> ctx_;
  std::unique_ptr<ServiceServer> server_;
  std::thread thread_;
  int port_ = 0;
};

inline std::string pdf_bytes(std::size_t size) {
  std::string bytes = "%PDF-1.4\n";
  bytes.resize(size, 'x');
  return bytes;
}

}  // namespace lumora::testing
