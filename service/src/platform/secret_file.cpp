#include "platform/secret_file.hpp"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace lumora {

namespace {
constexpr std::size_t kSecretBytes = 32;

std::string to_hex(const unsigned char* bytes, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}
}  // namespace

std::expected<std::string, std::string> load_or_create_secret(const std::filesystem::path& file) {
  if (::access(file.c_str(), F_OK) != 0) {
    if (errno != ENOENT) return std::unexpected("无法读取签名密钥文件 " + file.string() + "：" + std::strerror(errno));
    // Written to a temporary file and renamed into place: a crash never leaves an empty or
    // half-written key that would stop the service from starting.
    const std::filesystem::path temp = file.string() + ".tmp";
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected("无法创建签名密钥文件 " + file.string() + "：" + std::strerror(errno));
    unsigned char bytes[kSecretBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
      ::close(fd);
      ::unlink(temp.c_str());
      return std::unexpected("无法生成签名密钥：随机数不可用");
    }
    std::string hex = to_hex(bytes, sizeof bytes) + "\n";
    bool written = ::write(fd, hex.data(), hex.size()) == static_cast<ssize_t>(hex.size());
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // link() fails if another process created the key meanwhile; that key then wins.
    if (!written || !synced || (::link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST)) {
      ::unlink(temp.c_str());
      return std::unexpected("无法写入签名密钥文件 " + file.string());
    }
    ::unlink(temp.c_str());
    // The new name must itself survive a crash.
    if (int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  // An existing file may have been copied with looser rights; keep it owner-only.
  ::chmod(file.c_str(), 0600);
  std::ifstream in(file);
  std::string secret;
  std::getline(in, secret);
  if (secret.size() < 2 * kSecretBytes) {
    return std::unexpected("签名密钥文件已损坏：" + file.string());
  }
  return secret;
}

}  // namespace lumora
