/*
 * Writes every JSON answer in one envelope of code, msg and data. The status, code and field
 * messages come either from success or from an ApiError.
 */
#include "envelope.hpp"

namespace lumora {

std::string dump_json(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ok(httplib::Response& res, const Json& data) {
  Json body;
  body["code"] = codes::ok;
  body["msg"] = "";
  body["data"] = data;
  res.status = 200;
  res.set_content(dump_json(body), "application/json; charset=utf-8");
}

void ok_json_text(httplib::Response& res, std::string_view data_json) {
  std::string body;
  body.reserve(data_json.size() + 32);
  // Built by hand so data_json is not parsed. The 2000 matches what ok() writes, and data_json
  // must already be valid JSON.
  body += R"({"code":2000,"msg":"","data":)";
  body += data_json;
  body += '}';
  res.status = 200;
  res.set_content(std::move(body), "application/json; charset=utf-8");
}

void fail(httplib::Response& res, int http_status, int code, std::string_view msg) {
  fail(res, ApiError{http_status, code, std::string(msg), {}});
}

void fail(httplib::Response& res, const ApiError& error) {
  Json body = Json::object();
  for (const auto& [name, message] : error.fields) {
    // Messages for the same field gather into one array in order. A field named code, msg or data
    // is overwritten by the envelope keys below.
    if (!body.contains(name)) body[name] = Json::array();
    body[name].push_back(message);
  }
  body["code"] = error.code;
  body["msg"] = error.msg;
  body["data"] = nullptr;
  res.status = error.http_status;
  res.set_content(dump_json(body), "application/json; charset=utf-8");
}

}  // namespace lumora
