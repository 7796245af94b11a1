/*
 * Writes export text from the page to a path, but only when SaveTargets still holds one for the
 * page's text, and consumes that entry. It then replaces the file's content and reports any OS
 * failure as text.
 */
#include "write_export_file.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "os_error.hpp"

namespace lumora::commands {

namespace {

constexpr std::string_view kCannotWriteText = "无法写入文件：";
constexpr std::string_view kNotChosenError = "该位置不是在保存对话框中选取的";
constexpr std::string_view kNotAFileError = "所选位置不是普通文件";
constexpr std::string_view kTooLargeText = "导出内容过大";
constexpr std::string_view kWriteFailedText = "写入文件失败：";

}  // namespace

CommandOutcome write_export_file(const std::string& page_text, std::string_view content, SaveTargets& targets) {
  // Size is checked before take, so oversized content leaves the chosen target remembered for
  // another try.
  if (content.size() > kExportSizeLimit) return command_failure(kTooLargeText);
  const auto chosen = targets.take(page_text);
  if (!chosen) return command_failure(kCannotWriteText, kNotChosenError);
  const std::filesystem::path& path = *chosen;

  // A directory or device under the chosen name is never replaced.
  std::error_code error;
  // status follows links. If it fails, for example because nothing exists there yet, the check is
  // skipped and fopen decides.
  const auto status = std::filesystem::status(path, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return command_failure(kCannotWriteText, kNotAFileError);

  errno = 0;
  FileHandle file(std::fopen(path.c_str(), "wb"));
  if (!file) return command_failure(kWriteFailedText, os_error_text(last_os_error()));
  // An empty export skips fwrite and just leaves an empty file.
  if (!content.empty() && std::fwrite(content.data(), 1, content.size(), file.get()) != content.size())
    return command_failure(kWriteFailedText, os_error_text(last_os_error()));
  // Closing flushes; a full disk shows up here.
  if (std::fclose(file.release()) != 0) return command_failure(kWriteFailedText, os_error_text(last_os_error()));
  // Success answers with no bytes.
  return Bytes{};
}

}  // namespace lumora::commands
