/*
 * Checks an uploaded resume's size, extension and leading signature, and turns a client file name
 * into a short display name.
 */
#include "services/resume_file_rules.hpp"

#include <algorithm>

#include "platform/ascii_lower.hpp"

namespace lumora {

std::string file_extension(std::string_view name) {
  // Only the last dot counts: "cv.v2.PDF" gives "PDF", while "cv" and "cv." both give "".
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return std::string(name.substr(dot + 1));
}

std::expected<std::string, std::string> check_resume_file(std::string_view file_name, std::string_view bytes) {
  // The comparison is strictly greater than, so a file of exactly the limit passes.
  if (bytes.size() > kResumeMaxBytes) return std::unexpected("简历文件不能超过 20MB");
  const std::string ext = ascii_lower(file_extension(file_name));
  const auto kind = std::ranges::find(contract::kResumeFileKinds, ext, &contract::ResumeFileKind::extension);
  if (kind == contract::kResumeFileKinds.end()) return std::unexpected("文件格式不支持，只能上传 PDF、PNG、JPG");
  // Only the first bytes are compared with the signature of the kind found by extension.
  if (!bytes.starts_with(kind->signature)) {
    return std::unexpected("文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件");
  }
  return ext;
}

std::string clean_file_name(std::string_view name) {
  // Both separators are handled, so "C:\docs\cv.pdf" and "a/b/cv.pdf" both give "cv.pdf".
  auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) continue;  // control characters have no place in a shown name
    // Only UTF-8 lead bytes are counted, not 10xxxxxx continuation bytes. The 256th character
    // stops the copy, so 300 three-byte characters give 765 bytes.
    if ((c & 0xC0) != 0x80 && ++chars > 255) break;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

}  // namespace lumora
