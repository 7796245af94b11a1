#pragma once
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace lumora {

enum class TokenError { malformed, bad_signature, expired };

struct TokenClaims {
  std::int64_t user_id = 0;
  // The user's sign-out count when the token was issued: signing out ends every older token.
  std::int64_t generation = 0;
};

// HS256 access tokens carrying the user id and an expiry seven days ahead.
class TokenSigner {
 public:
  static constexpr std::int64_t kLifetimeSeconds = 7 * 24 * 3600;

  explicit TokenSigner(std::string secret) : secret_(std::move(secret)) {}

  std::string issue(std::int64_t user_id, std::int64_t now, std::int64_t generation = 0) const;
  std::expected<TokenClaims, TokenError> claims(std::string_view token, std::int64_t now) const;
  // The user id of a well-signed, unexpired token.
  std::expected<std::int64_t, TokenError> verify(std::string_view token, std::int64_t now) const;

  // Keyed hash (hex) for values kept only as a fingerprint, such as SMS codes.
  std::string fingerprint(std::string_view purpose, std::string_view value) const;

 private:
  std::string sign(std::string_view signing_input) const;
  std::string secret_;
};

}  // namespace lumora
