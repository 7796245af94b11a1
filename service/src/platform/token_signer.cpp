/*
 * Issues and checks HS256 JSON Web Tokens keyed by the held secret, and derives keyed fingerprints
 * with the same HMAC. issue base64url-encodes header and payload, joins them with a dot and
 * appends the signature from sign. claims splits a token into its three parts, checks the header's
 * algorithm, compares the signature in constant time, and only then reads expiry, user id and the
 * optional generation. verify is claims reduced to the user id.
 */
#include "platform/token_signer.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <nlohmann/json.hpp>

#include "platform/base64url.hpp"

namespace lumora {

namespace {
// Gives the raw SHA-256 HMAC digest; len reports how many bytes were written into the
// EVP_MAX_MD_SIZE buffer.
std::string hmac_sha256(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &len);
  return std::string(reinterpret_cast<char*>(out), len);
}
}  // namespace

std::string TokenSigner::sign(std::string_view signing_input) const {
  return base64url_encode(hmac_sha256(secret_, signing_input));
}

std::string TokenSigner::issue(std::int64_t user_id, std::int64_t now, std::int64_t generation) const {
  nlohmann::ordered_json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  nlohmann::ordered_json payload = {
      {"user_id", user_id}, {"iat", now}, {"exp", now + kLifetimeSeconds}, {"gen", generation}};
  // The signing input is the two encoded parts joined by a dot; claims re-signs exactly this
  // prefix of a token to check it.
  std::string input = base64url_encode(header.dump()) + "." + base64url_encode(payload.dump());
  return input + "." + sign(input);
}

std::expected<std::int64_t, TokenError> TokenSigner::verify(std::string_view token, std::int64_t now) const {
  auto read = claims(token, now);
  if (!read) return std::unexpected(read.error());
  return read->user_id;
}

std::expected<TokenClaims, TokenError> TokenSigner::claims(std::string_view token, std::int64_t now) const {
  auto first = token.find('.');
  if (first == std::string_view::npos) return std::unexpected(TokenError::malformed);
  auto second = token.find('.', first + 1);
  // Exactly two dots are accepted: one dot, or a third dot anywhere after the second, makes the
  // token malformed.
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return std::unexpected(TokenError::malformed);
  }
  auto header_text = base64url_decode(token.substr(0, first));
  auto payload_text = base64url_decode(token.substr(first + 1, second - first - 1));
  if (!header_text || !payload_text) return std::unexpected(TokenError::malformed);

  auto header = nlohmann::json::parse(*header_text, nullptr, false);
  // Only HS256 is ever issued; any other algorithm (including "none") is refused outright.
  // (value() would throw for an "alg" that is not text, answering 500 instead of 401.)
  if (!header.is_object() || !header.contains("alg") || !header["alg"].is_string() ||
      header["alg"].get_ref<const std::string&>() != "HS256") {
    return std::unexpected(TokenError::malformed);
  }
  // The signature is checked before the payload is parsed, so claims are read only from text this
  // secret signed.
  std::string expected = sign(token.substr(0, second));
  std::string_view given = token.substr(second + 1);
  // The size check comes first so CRYPTO_memcmp stays within both buffers; it takes the same time
  // wherever the bytes differ.
  if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0) {
    return std::unexpected(TokenError::bad_signature);
  }
  auto payload = nlohmann::json::parse(*payload_text, nullptr, false);
  if (!payload.is_object() || !payload.contains("exp") || !payload["exp"].is_number_integer() ||
      !payload.contains("user_id") || !payload["user_id"].is_number_integer()) {
    return std::unexpected(TokenError::malformed);
  }
  // A token whose exp equals now already counts as expired.
  if (payload["exp"].get<std::int64_t>() <= now) return std::unexpected(TokenError::expired);
  TokenClaims read{payload["user_id"].get<std::int64_t>(), 0};
  // Tokens issued before sign-out existed carry no generation: they count as the first.
  if (payload.contains("gen")) {
    if (!payload["gen"].is_number_integer()) return std::unexpected(TokenError::malformed);
    read.generation = payload["gen"].get<std::int64_t>();
  }
  return read;
}

// Purpose and value are joined by a newline, so one value fingerprinted for two purposes gives two
// different results; the result is base64url text of the HMAC.
std::string TokenSigner::fingerprint(std::string_view purpose, std::string_view value) const {
  std::string input(purpose);
  input.push_back('\n');
  input.append(value);
  return base64url_encode(hmac_sha256(secret_, input));
}

}  // namespace lumora
