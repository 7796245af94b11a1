/*
 * Decides whether an address may go to the desktop's default handler, and returns the form to hand
 * over. address_for_system_handler first refuses overlong addresses and any byte at or below space
 * or equal to DEL. It then tries each allowed scheme prefix in turn. Mailto addresses are passed
 * through keep_mail_members, which rebuilds the query from the allowed members only.
 */
#include "link_rule.hpp"

#include <array>
#include <cctype>

namespace lumora::host {

namespace {

constexpr std::array<std::string_view, 4> kSchemes{"https://", "http://", "mailto:", "tel:"};
// Only the text before a member's first '=' is matched, ignoring case, so "Subject=x" is kept.
constexpr std::array<std::string_view, 5> kMailMembers{"to", "cc", "bcc", "subject", "body"};

bool is_word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Links arrive percent-encoded from the page; raw spaces or control characters mean a forged
// address (a command-line or header break).
bool has_forbidden_character(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return true;
  }
  return false;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool is_mail_member(std::string_view member) {
  // A member without '=', such as "attach", is matched by its whole text because find returns
  // npos.
  const std::string_view name = member.substr(0, member.find('='));
  for (const std::string_view allowed : kMailMembers) {
    if (equals_ignoring_case(name, allowed)) return true;
  }
  return false;
}

// "mailto:a@b?subject=x&attach=/etc/passwd" becomes "mailto:a@b?subject=x".
std::string keep_mail_members(std::string_view address) {
  const auto question = address.find('?');
  if (question == std::string_view::npos) return std::string(address);
  std::string kept(address.substr(0, question));
  std::string_view query = address.substr(question + 1);
  // Everything after '#' in the query is dropped, so a kept mailto address never carries a
  // fragment.
  const auto hash = query.find('#');
  if (hash != std::string_view::npos) query = query.substr(0, hash);
  // The first kept member gets '?' and later ones '&'. When nothing is kept the '?' disappears
  // too: "mailto:a@b?attach=x" becomes "mailto:a@b".
  char separator = '?';
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view member = query.substr(0, amp);
    // Empty members from "&&" or a trailing '&' are skipped.
    if (!member.empty() && is_mail_member(member)) {
      kept += separator;
      kept.append(member);
      separator = '&';
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return kept;
}

}  // namespace

std::optional<std::string> address_for_system_handler(std::string_view address) {
  if (address.size() > kMaxSystemAddressLength || has_forbidden_character(address)) return std::nullopt;
  for (const std::string_view scheme : kSchemes) {
    if (!address.starts_with(scheme)) continue;
    const std::string_view rest = address.substr(scheme.size());
    // A word character, then at least one more character of any kind.
    if (rest.size() < 2 || !is_word_character(rest.front())) return std::nullopt;
    if (scheme == "mailto:") return keep_mail_members(address);
    return std::string(address);
  }
  return std::nullopt;
}

}  // namespace lumora::host
