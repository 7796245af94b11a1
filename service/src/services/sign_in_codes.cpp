/*
 * Sends and checks SMS sign-in codes, keeping codes and wrong tries through the record helpers.
 * Sending waits out the resend minute, the hourly cap on all sends and the wrong-code budget, then
 * makes a code, stores its fingerprint and delivers it. Signing in checks the stored code's state
 * and the same budget, then compares fingerprints. Both paths run inside one Transaction that
 * rolls back on every early return, so only a delivered code, a recorded failure or a used code
 * with its user is committed.
 */
#include "services/sign_in_codes.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdio>

#include "platform/time_text.hpp"
#include "storage/records/sign_in_code_record.hpp"
#include "storage/records/user_record.hpp"

namespace lumora {

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

bool all_digits(std::string_view s, std::size_t count) {
  if (s.size() != count) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::expected<std::string, ApiError> random_code() {
  // Rejection sampling keeps the six digits uniform.
  for (;;) {
    std::uint32_t r = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1) {
      return std::unexpected(ApiError::internal("验证码生成失败，请稍后重试"));
    }
    // 2^32 is 4294967296; the top 967296 values are skipped because r % 1000000 over them would
    // make codes 000000 to 967295 slightly likelier than the rest.
    if (r >= 4294000000u) continue;
    char buf[8];
    // Pads to six digits, so r = 42 gives "000042"; buf holds the six digits and the terminator.
    std::snprintf(buf, sizeof buf, "%06u", r % 1000000u);
    return std::string(buf);
  }
}

// Refuses while the number (or everyone together) has used up its wrong-code budget.
std::expected<void, ApiError> within_failure_budget(const Database::Lease& db, std::string_view mobile,
                                                    std::int64_t now) {
  if (all_sign_in_failures_since(db, now - kHour) >= kAllFailuresPerHour)
    return std::unexpected(ApiError::rate_limited("登录尝试过于频繁，请稍后再试"));
  auto day = sign_in_failures_since(db, mobile, now - kDay);
  if (day.count >= kNumberFailuresPerDay) {
    // Rounds the time left until the oldest counted failure is a day old up to whole hours: 14401
    // s gives 5. The max with 1 keeps the message from saying 0.
    const auto hours = (day.oldest + kDay - now + kHour - 1) / kHour;
    return std::unexpected(ApiError::rate_limited("验证码错误次数过多，请 " +
                                                  std::to_string(std::max<std::int64_t>(hours, 1)) + " 小时后再试"));
  }
  auto hour = sign_in_failures_since(db, mobile, now - kHour);
  if (hour.count >= kNumberFailuresPerHour) {
    // Same rounding in minutes: 570 s left gives (570 + 59) / 60 = 10.
    const auto minutes = (hour.oldest + kHour - now + 59) / 60;
    return std::unexpected(ApiError::rate_limited("验证码错误次数过多，请 " +
                                                  std::to_string(std::max<std::int64_t>(minutes, 1)) + " 分钟后再试"));
  }
  return {};
}

}  // namespace

bool is_mobile_number(std::string_view mobile) { return all_digits(mobile, 11); }

std::expected<void, ApiError> send_sign_in_code(AppContext& ctx, std::string_view mobile) {
  if (!is_mobile_number(mobile)) return std::unexpected(ApiError::field("mobile", "请输入正确的 11 位手机号"));
  const std::int64_t now = ctx.now();
  auto db = ctx.db->connection();
  Transaction tx(db);
  if (auto last = find_sign_in_code(db, mobile)) {
    std::int64_t wait = last->sent_at + kCodeResendSeconds - now;
    if (wait > 0) {
      return std::unexpected(ApiError::rate_limited("验证码发送过于频繁，请 " + std::to_string(wait) + " 秒后再试"));
    }
  }
  if (sign_in_codes_sent_since(db, now - kHour) >= kAllCodesPerHour)
    return std::unexpected(ApiError::rate_limited("验证码发送过于频繁，请稍后再试"));
  // A new code would be refused anyway: do not send one.
  if (auto budget = within_failure_budget(db, mobile, now); !budget) return std::unexpected(budget.error());
  auto code = random_code();
  if (!code) return std::unexpected(code.error());
  // The fingerprint keys the code with its number, so the same six digits sent to two numbers are
  // stored differently; sign_in_with_code rebuilds it the same way.
  store_sign_in_code(db, mobile, ctx.tokens.fingerprint("sms", std::string(mobile) + ":" + *code), now,
                     now + kCodeLifetimeSeconds);
  // Hand the code over before committing: a code that never left must not start the minute.
  if (!ctx.sms->deliver(mobile, *code, iso_datetime(now))) {
    return std::unexpected(ApiError{503, codes::unavailable, "验证码发送失败，请稍后重试", {}});
  }
  tx.commit();
  return {};
}

std::expected<std::int64_t, ApiError> sign_in_with_code(AppContext& ctx, std::string_view mobile,
                                                        std::string_view code) {
  if (!is_mobile_number(mobile)) return std::unexpected(ApiError::field("mobile", "请输入正确的 11 位手机号"));
  if (!all_digits(code, 6)) return std::unexpected(ApiError::field("sms_code", "请输入 6 位验证码"));
  const std::int64_t now = ctx.now();
  auto db = ctx.db->connection();
  Transaction tx(db);
  auto stored = find_sign_in_code(db, mobile);
  if (!stored) return std::unexpected(ApiError::bad_request("请先获取验证码"));
  if (stored->used) return std::unexpected(ApiError::bad_request("验证码已使用，请重新获取"));
  if (stored->failed_attempts >= kCodeMaxFailures)
    return std::unexpected(ApiError::bad_request("验证码错误次数过多，请重新获取"));
  if (now >= stored->expires_at) return std::unexpected(ApiError::bad_request("验证码已过期，请重新获取"));
  // Checked before comparing, so while the budget is spent even a right code is refused.
  if (auto budget = within_failure_budget(db, mobile, now); !budget) return std::unexpected(budget.error());

  std::string given = ctx.tokens.fingerprint("sms", std::string(mobile) + ":" + std::string(code));
  // The size check comes first because CRYPTO_memcmp reads given.size() bytes of both; the compare
  // takes the same time wherever the bytes differ.
  if (given.size() != stored->code_hash.size() ||
      CRYPTO_memcmp(given.data(), stored->code_hash.data(), given.size()) != 0) {
    note_sign_in_failure(db, mobile, now);
    // Committed here because the error return would otherwise roll the recorded failure back.
    tx.commit();
    // failed_attempts was read before this try, so four earlier failures plus this one reach the
    // limit of five.
    if (stored->failed_attempts + 1 >= kCodeMaxFailures) {
      return std::unexpected(ApiError::bad_request("验证码错误次数过多，请重新获取"));
    }
    return std::unexpected(ApiError::bad_request("验证码错误，请重新输入"));
  }
  mark_sign_in_code_used(db, mobile);
  const std::int64_t user_id = user_for_mobile(db, std::string(mobile), now);
  tx.commit();
  return user_id;
}

}  // namespace lumora
