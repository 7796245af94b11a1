#pragma once
#include <httplib.h>

#include <cstdint>
#include <expected>
#include <functional>

#include "app_context.hpp"
#include "http/api_error.hpp"

namespace lumora {

// The signed-in user's id from "Authorization: JWT <token>", or a 401 error (code 4001) for a
// missing, malformed, expired or foreign token, or one whose user no longer exists.
std::expected<std::int64_t, ApiError> authenticate(const httplib::Request& req, AppContext& ctx);

using UserHandler = std::function<void(const httplib::Request&, httplib::Response&, std::int64_t user_id)>;

// Wraps a handler so it runs only for a signed-in user.
httplib::Server::Handler signed_in(AppContext& ctx, UserHandler handler);

}  // namespace lumora
