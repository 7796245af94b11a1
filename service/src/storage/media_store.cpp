/*
 * Writes uploaded resume bytes into root_/resumes under names made of 32 lowercase hex digits from
 * random bytes plus an extension, and turns those names back into paths, URLs and deletions.
 * is_stored_name accepts only that exact shape. resume_path and remove_resume refuse any other
 * name, so a request-supplied name containing separators or extra dots never becomes a path.
 */
#include "storage/media_store.hpp"

#include <fcntl.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <system_error>

namespace lumora {

namespace {
constexpr std::size_t kNameBytes = 16;  // 128 random bits, 32 hex digits
}

bool MediaStore::is_stored_name(std::string_view name) {
  auto dot = name.find('.');
  // find gives npos when there is no dot, which never equals 32. Example: "ab.pdf" has its dot at
  // 2 and is rejected.
  if (dot != 2 * kNameBytes) return false;
  for (std::size_t i = 0; i < dot; ++i) {
    char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  auto ext = name.substr(dot + 1);
  // Everything after the first dot must match whole, so "….pdf.exe" fails. store_resume writes any
  // extension it is given, but only these three can be resolved again later.
  return ext == "pdf" || ext == "png" || ext == "jpg";
}

std::expected<std::string, std::string> MediaStore::store_resume(std::string_view bytes, std::string_view extension) {
  std::error_code ec;
  std::filesystem::create_directories(root_ / "resumes", ec);
  if (ec) return std::unexpected("无法创建文件目录：" + ec.message());
  unsigned char random[kNameBytes];
  // RAND_bytes reports success only by returning 1.
  if (RAND_bytes(random, sizeof random) != 1) return std::unexpected("无法生成文件名");
  static const char* digits = "0123456789abcdef";
  std::string name;
  // Each byte becomes two digits, high nibble first: 0xa7 gives "a7".
  for (unsigned char b : random) {
    name.push_back(digits[b >> 4]);
    name.push_back(digits[b & 15]);
  }
  name += ".";
  name += extension;
  auto path = root_ / "resumes" / name;
  // O_EXCL makes the open fail rather than overwrite when the name already exists.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
  if (fd < 0) return std::unexpected("无法保存简历文件");
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on until all are written. A return of
  // 0 counts as failure, which keeps the loop from spinning forever.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(path.c_str());
      return std::unexpected("无法保存简历文件");
    }
    done += static_cast<std::size_t>(n);
  }
  // close can report a deferred write error. The file is then removed so that no partial resume is
  // left behind.
  if (::close(fd) != 0) {
    ::unlink(path.c_str());
    return std::unexpected("无法保存简历文件");
  }
  return name;
}

std::optional<std::filesystem::path> MediaStore::resume_path(std::string_view stored_name) const {
  if (!is_stored_name(stored_name)) return std::nullopt;
  return root_ / "resumes" / std::string(stored_name);
}

// Performs no check; it is meant for names that came from store_resume.
std::string MediaStore::resume_url(std::string_view stored_name) {
  return "/media/resumes/" + std::string(stored_name);
}

void MediaStore::remove_resume(std::string_view stored_name) const {
  if (auto path = resume_path(stored_name)) {
    std::error_code ec;
    // The error_code overload lets a missing file or a failed removal pass silently.
    std::filesystem::remove(*path, ec);
  }
}

}  // namespace lumora
