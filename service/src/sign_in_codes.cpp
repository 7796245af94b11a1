/*
 * Sends and checks SMS sign-in codes with its own SQL on the sms_codes and users tables. Each
 * number has one sms_codes row. Sending checks its sent_at against the resend minute, overwrites
 * the row with a fresh fingerprint, delivers the code and commits. Signing in reads the row,
 * refuses used, locked or expired codes, then compares fingerprints. Wrong tries are counted only
 * on that row, which a new code resets to zero.
 */
#include "sign_in_codes.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdio>

#include "time_text.hpp"

namespace lumora {

namespace {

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
    // Skips values from 4294000000 up, the largest multiple of 1000000 below 2^32, so every
    // remainder has equal chances.
    if (r >= 4294000000u) continue;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06u", r % 1000000u);
    return std::string(buf);
  }
}

}  // namespace

bool is_mobile_number(std::string_view mobile) { return all_digits(mobile, 11); }

std::expected<void, ApiError> send_sign_in_code(AppContext& ctx, std::string_view mobile) {
  if (!is_mobile_number(mobile)) return std::unexpected(ApiError::field("mobile", "请输入正确的 11 位手机号"));
  const std::int64_t now = ctx.now();
  auto db = ctx.db->connection();
  Transaction tx(db);
  {
    auto last = db.prepare("SELECT sent_at FROM sms_codes WHERE mobile = ?");
    last.bind_all(mobile);
    if (last.step()) {
      // Seconds left of the resend minute: a code sent 20 s ago gives 60 + (now - 20) - now = 40.
      std::int64_t wait = last.integer(0) + kCodeResendSeconds - now;
      if (wait > 0) {
        return std::unexpected(
            ApiError::rate_limited("验证码发送过于频繁，请 " + std::to_string(wait) + " 秒后再试"));
      }
    }
  }
  auto code = random_code();
  if (!code) return std::unexpected(code.error());
  // One row per number: a new code replaces the hash and both times and sets failed_attempts and
  // used back to 0.
  db.prepare(
        "INSERT INTO sms_codes (mobile, code_hash, sent_at, expires_at, failed_attempts, used) "
        "VALUES (?, ?, ?, ?, 0, 0) ON CONFLICT(mobile) DO UPDATE SET code_hash = excluded.code_hash, "
        "sent_at = excluded.sent_at, expires_at = excluded.expires_at, failed_attempts = 0, used = 0")
      .bind_all(mobile, ctx.tokens.fingerprint("sms", std::string(mobile) + ":" + *code), now,
                now + kCodeLifetimeSeconds)
      .run();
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
  std::string stored_hash;
  std::int64_t expires_at = 0;
  // Copied out of the row so the values outlive the statement's block.
  std::int64_t failures = 0;
  bool used = false;
  {
    auto row = db.prepare("SELECT code_hash, expires_at, failed_attempts, used FROM sms_codes WHERE mobile = ?");
    row.bind_all(mobile);
    if (!row.step()) return std::unexpected(ApiError::bad_request("请先获取验证码"));
    stored_hash = row.text(0);
    expires_at = row.integer(1);
    failures = row.integer(2);
    used = row.integer(3) != 0;
  }
  if (used) return std::unexpected(ApiError::bad_request("验证码已使用，请重新获取"));
  if (failures >= kCodeMaxFailures) return std::unexpected(ApiError::bad_request("验证码错误次数过多，请重新获取"));
  if (now >= expires_at) return std::unexpected(ApiError::bad_request("验证码已过期，请重新获取"));

  std::string given = ctx.tokens.fingerprint("sms", std::string(mobile) + ":" + std::string(code));
  // Sizes are compared first since CRYPTO_memcmp reads given.size() bytes from both; the byte
  // compare takes the same time wherever they differ.
  if (given.size() != stored_hash.size() ||
      CRYPTO_memcmp(given.data(), stored_hash.data(), given.size()) != 0) {
    db.prepare("UPDATE sms_codes SET failed_attempts = failed_attempts + 1 WHERE mobile = ?").bind_all(mobile).run();
    // Commits the count at once, since returning an error without it would roll the increment
    // back.
    tx.commit();
    // failures is the count before this try: four earlier ones plus this one end the code.
    if (failures + 1 >= kCodeMaxFailures) {
      return std::unexpected(ApiError::bad_request("验证码错误次数过多，请重新获取"));
    }
    return std::unexpected(ApiError::bad_request("验证码错误，请重新输入"));
  }
  db.prepare("UPDATE sms_codes SET used = 1 WHERE mobile = ?").bind_all(mobile).run();
  // Creates the user on the first sign-in; for a known number DO NOTHING leaves the row and its
  // created_at as they were.
  db.prepare("INSERT INTO users (mobile, created_at) VALUES (?, ?) ON CONFLICT(mobile) DO NOTHING")
      .bind_all(mobile, now)
      .run();
  std::int64_t user_id = 0;
  {
    // Reads the id back the same way whether the row was just inserted or already there.
    auto user = db.prepare("SELECT id FROM users WHERE mobile = ?");
    user.bind_all(mobile);
    if (user.step()) user_id = user.integer(0);
  }
  tx.commit();
  return user_id;
}

}  // namespace lumora
