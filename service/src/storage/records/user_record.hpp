#pragma once
#include <optional>
#include <string>
#include <vector>

#include "storage/database.hpp"
#include "storage/records/stored_json.hpp"

namespace lumora {

// id, mobile, nickname, gender, email, province, city — the members the profile reads.
std::optional<Json> find_user(const Database::Lease& db, std::int64_t user_id);
bool user_exists(const Database::Lease& db, std::int64_t user_id);
// The user's sign-out count (tokens carry it); nothing when the user does not exist.
std::optional<std::int64_t> user_token_generation(const Database::Lease& db, std::int64_t user_id);
// Ends every token issued so far; gives the new generation.
std::int64_t end_user_sessions(const Database::Lease& db, std::int64_t user_id);
// The user with this number, created on first sign-in.
std::int64_t user_for_mobile(const Database::Lease& db, const std::string& mobile, std::int64_t now);

struct ProfileChanges {
  std::optional<std::string> nickname, email, province, city;
  std::optional<std::int64_t> gender;
};
// Changes the members that are set; nothing when the user is gone.
std::optional<Json> update_user_profile(const Database::Lease& db, std::int64_t user_id, const ProfileChanges& changes);

// Removes the user, everything they own (by cascade) and their sign-in codes; gives the stored
// names of their resume files, which the caller deletes afterwards.
std::vector<std::string> remove_user(const Database::Lease& db, std::int64_t user_id);

}  // namespace lumora
