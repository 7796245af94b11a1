#pragma once
#include <httplib.h>

#include <string>
#include <string_view>

#include "api_error.hpp"

namespace lumora {

// JSON text that never throws on invalid UTF-8 (such bytes become U+FFFD).
std::string dump_json(const Json& value);

// {"code":2000,"msg":"","data":…} with HTTP 200.
void ok(httplib::Response& res, const Json& data);

// The same success envelope around data that is already JSON text.
void ok_json_text(httplib::Response& res, std::string_view data_json);

// {"code":…,"msg":"…","data":null} with the given HTTP status.
void fail(httplib::Response& res, int http_status, int code, std::string_view msg);

// Any ApiError; field errors come first as {"field":["…"]}, followed by code, msg and data.
void fail(httplib::Response& res, const ApiError& error);

}  // namespace lumora
