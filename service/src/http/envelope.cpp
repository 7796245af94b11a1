/*
 * Builds the JSON answer envelope for success and failure. Every body goes through dump_json or
 * through text made by ok_body_text, so all answers share the code/msg/data shape.
 */
#include "http/envelope.hpp"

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

std::string ok_body_text(std::string_view data_json) {
  std::string body;
  // The fixed text adds 30 bytes (29 before the data and one closing brace), so 32 spare bytes
  // avoid a second allocation.
  body.reserve(data_json.size() + 32);
  body += R"({"code":2000,"msg":"","data":)";
  body += data_json;
  body += '}';
  return body;
}

void ok_shared_body(httplib::Response& res, std::shared_ptr<const std::string> body) {
  res.status = 200;
  // Sent straight from the shared text: a list of a hundred jobs is ~50 KB, and copying it
  // into every answer cost more than the rest of the request.
  const std::size_t size = body->size();
  res.set_content_provider(size, "application/json; charset=utf-8",
                           [body = std::move(body)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
}

void fail(httplib::Response& res, int http_status, int code, std::string_view msg) {
  fail(res, ApiError{http_status, code, std::string(msg), {}});
}

void fail(httplib::Response& res, const ApiError& error) {
  Json body = Json::object();
  // Json is ordered, so the field arrays inserted here stay ahead of code, msg and data in the
  // output.
  for (const auto& [name, message] : error.fields) {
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
