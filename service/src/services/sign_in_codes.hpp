#pragma once
#include <cstdint>
#include <expected>
#include <string_view>

#include "app_context.hpp"
#include "http/api_error.hpp"

namespace lumora {

// Sign-in by SMS code: one code per number per minute, valid five minutes, locked after five
// wrong tries, usable once. Only a keyed fingerprint of the code is stored. Wrong codes also
// count against the number across codes (so asking for a new code does not reset them) and
// against all numbers together.
inline constexpr std::int64_t kCodeResendSeconds = 60;
inline constexpr std::int64_t kCodeLifetimeSeconds = 300;
inline constexpr int kCodeMaxFailures = 5;
inline constexpr int kNumberFailuresPerHour = 10;
inline constexpr int kNumberFailuresPerDay = 20;
inline constexpr int kAllFailuresPerHour = 300;
// Codes sent to all numbers together per hour: made-up numbers cannot run up the SMS bill.
inline constexpr int kAllCodesPerHour = 1000;

bool is_mobile_number(std::string_view mobile);

std::expected<void, ApiError> send_sign_in_code(AppContext& ctx, std::string_view mobile);

// Checks the code and gives the user's id, creating the user on the first sign-in.
std::expected<std::int64_t, ApiError> sign_in_with_code(AppContext& ctx, std::string_view mobile,
                                                        std::string_view code);

}  // namespace lumora
