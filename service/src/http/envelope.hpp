#pragma once
#include <httplib.h>

#include <memory>
#include <string>
#include <string_view>

#include "http/api_error.hpp"

namespace lumora {

// JSON text that never throws on invalid UTF-8 (such bytes become U+FFFD).
std::string dump_json(const Json& value);

// {"code":2000,"msg":"","data":…} with HTTP 200.
void ok(httplib::Response& res, const Json& data);

// The text of the same success envelope around data that is already JSON text.
std::string ok_body_text(std::string_view data_json);

// HTTP 200 with a body made by ok_body_text and kept elsewhere (cached lists).
void ok_shared_body(httplib::Response& res, std::shared_ptr<const std::string> body);

// {"code":…,"msg":"…","data":null} with the given HTTP status.
void fail(httplib::Response& res, int http_status, int code, std::string_view msg);

// Any ApiError; field errors come first as {"field":["…"]}, followed by code, msg and data.
void fail(httplib::Response& res, const ApiError& error);

}  // namespace lumora
