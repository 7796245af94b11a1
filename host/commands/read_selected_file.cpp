/*
 * Reads a file the user picked, but only when the page's text maps back to a path recorded by
 * PickedFiles. The code follows links, rejects anything but a regular file, and rejects files
 * whose reported size exceeds the resume limit. It then reads in 64 KiB chunks and checks the
 * limit again.
 */
#include "read_selected_file.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "command_outcome.hpp"
#include "os_error.hpp"
#include "resume_size_limit.hpp"

namespace lumora::commands {

namespace {

constexpr std::string_view kCannotReadText = "无法读取所选文件：";
constexpr std::string_view kNotAFileText = "请选择有效的简历文件";
constexpr std::string_view kReadFailedText = "读取所选文件失败：";
constexpr std::string_view kNotPickedError = "该文件不是在文件选择对话框中选取的";

CommandOutcome read_whole_file(const std::filesystem::path& path, std::uintmax_t size_hint) {
  // Clears errno before fopen, so the code reported after a failed open is not left over from an
  // earlier call.
  errno = 0;
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) return command_failure(kReadFailedText, os_error_text(last_os_error()));

  Bytes bytes;
  bytes.reserve(size_hint + 1);
  constexpr std::size_t kChunk = 1 << 16;
  for (;;) {
    const auto used = bytes.size();
    // The file may have grown since its size was checked; never hold more
    // than the limit allows.
    if (used > kResumeSizeLimit) return command_failure(kResumeTooLargeText);
    // The buffer grows by one chunk so fread can write into it, and is then shrunk to the bytes
    // actually read. Because the limit check runs before each chunk, at most the limit plus one
    // chunk is ever held.
    bytes.resize(used + kChunk);
    const auto got = std::fread(bytes.data() + used, 1, kChunk, file.get());
    bytes.resize(used + got);
    // A short read ends the loop, and ferror tells a read error apart from end of file. For a
    // 100000-byte file, reads of 65536 and then 34464 bytes stop the loop.
    if (got < kChunk) {
      if (std::ferror(file.get())) return command_failure(kReadFailedText, os_error_text(last_os_error()));
      break;
    }
  }
  // The last chunk can still carry the total past the limit, so the size is checked once more.
  if (bytes.size() > kResumeSizeLimit) return command_failure(kResumeTooLargeText);
  return bytes;
}

}  // namespace

CommandOutcome read_selected_file(const std::string& page_text, const PickedFiles& picked) {
  const auto found = picked.find(page_text);
  if (!found) return command_failure(kCannotReadText, kNotPickedError);
  const std::filesystem::path& path = *found;

  std::error_code error;
  const auto status = std::filesystem::status(path, error);  // follows links
  if (error) return command_failure(kCannotReadText, os_error_text(error));
  if (!std::filesystem::is_regular_file(status)) return command_failure(kNotAFileText);

  const auto size = std::filesystem::file_size(path, error);
  if (error) return command_failure(kCannotReadText, os_error_text(error));
  if (size > kResumeSizeLimit) return command_failure(kResumeTooLargeText);

  return read_whole_file(path, size);
}

}  // namespace lumora::commands
