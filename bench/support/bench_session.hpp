#pragma once
// A signed-in user of the local service over loopback HTTP, for the benchmarks. Any failed call
// ends the benchmark: a figure taken after a failure would mean nothing.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "http/api_error.hpp"

class BenchSession {
 public:
  explicit BenchSession(int port) : client_("127.0.0.1", port) {
    client_.set_read_timeout(60, 0);
    client_.set_tcp_nodelay(true);
  }

  // Signs in with the newest code of the service's SMS outbox.
  void sign_in(const std::filesystem::path& outbox, const std::string& mobile) {
    post("send_phone_sms_code/", {{"mobile", mobile}}, false);
    std::ifstream in(outbox);
    std::string line, code;
    while (std::getline(in, line)) code = lumora::Json::parse(line)["code"].get<std::string>();
    token_ =
        post("phone_login/", {{"mobile", mobile}, {"sms_code", code}}, false)["token"]["access"].get<std::string>();
  }

  lumora::Json post(const std::string& path, const lumora::Json& body, bool auth = true) {
    httplib::Headers h;
    if (auth) h.emplace("Authorization", "JWT " + token_);
    return data_of(path, client_.Post("/api/app/" + path, h, body.dump(), "application/json"));
  }

  lumora::Json get(const std::string& path) {
    return data_of(path, client_.Get("/api/app/" + path, {{"Authorization", "JWT " + token_}}));
  }

  lumora::Json upload(const std::string& name, const std::string& bytes) {
    httplib::MultipartFormDataItems items = {
        {"file", bytes, name, "application/pdf"}, {"name", name, "", ""}, {"file_type", "pdf", "", ""}};
    return data_of("resumes/", client_.Post("/api/app/resumes/", {{"Authorization", "JWT " + token_}}, items));
  }

 private:
  static lumora::Json data_of(const std::string& path, const httplib::Result& r) {
    if (!r || r->status != 200) {
      std::fprintf(stderr, "%s failed: %s\n", path.c_str(), r ? r->body.c_str() : "no answer");
      std::exit(1);
    }
    return lumora::Json::parse(r->body)["data"];
  }

  httplib::Client client_;
  std::string token_;
};
