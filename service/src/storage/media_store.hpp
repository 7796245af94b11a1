#pragma once
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// Files of users under DATA/media/resumes, stored under random names that cannot be guessed
// and served without credentials at /media/resumes/<name>.
class MediaStore {
 public:
  explicit MediaStore(std::filesystem::path root) : root_(std::move(root)) {}

  // Writes the bytes under a fresh name with the given lower-case extension; gives the name.
  std::expected<std::string, std::string> store_resume(std::string_view bytes, std::string_view extension);
  // Path of a stored name, or nothing when the name is not one this store makes.
  std::optional<std::filesystem::path> resume_path(std::string_view stored_name) const;
  // Address clients use for a stored name (relative to the service origin).
  static std::string resume_url(std::string_view stored_name);
  void remove_resume(std::string_view stored_name) const;

  static bool is_stored_name(std::string_view name);

 private:
  std::filesystem::path root_;
};

}  // namespace lumora
