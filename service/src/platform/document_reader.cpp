/*
 * Reads a resume's text by starting this same executable again as a limited child with the
 * read-document command, and also holds that child's side. read_document maps the reading kind to
 * a command word and to limits, then turns the child's outcome into text or one error line.
 * run_document_reader maps the word back, reads the file, and prints either the text with status 0
 * or an error line with status 3.
 */
#include "platform/document_reader.hpp"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "ai/engine_factory.hpp"
#include "platform/limited_child.hpp"
#include "services/resume_file_rules.hpp"

namespace lumora {

namespace {

// This exit status marks the child's output as an error line rather than text.
constexpr int kReaderFailed = 3;

const char* reading_name(DocumentReading how) {
  switch (how) {
    case DocumentReading::pdf_text:
      return "pdf-text";
    case DocumentReading::pdf_scan:
      return "pdf-scan";
    case DocumentReading::picture:
      return "picture";
  }
  // Reached only for a value outside the enumeration.
  return "";
}

// Text PDFs read in well under a second; recognition takes seconds a page and the Chinese
// model alone needs a few hundred MB.
ChildLimits limits_for(DocumentReading how) {
  ChildLimits limits;
  if (how == DocumentReading::pdf_text) {
    limits.wall = std::chrono::milliseconds(10'000);
    limits.cpu_seconds = 8;
    limits.address_space_bytes = 1ull << 30;
  } else {
    // Five pages at a few seconds each; the documents lane is shared by every user.
    limits.wall = std::chrono::milliseconds(60'000);
    limits.cpu_seconds = 45;
    limits.address_space_bytes = 3ull << 30;
  }
  return limits;
}

// The inverse of reading_name; an unknown word makes the child fail.
std::optional<ai::DocumentKind> document_kind(const std::string& name) {
  if (name == "pdf-text") return ai::DocumentKind::pdf_text;
  if (name == "pdf-scan") return ai::DocumentKind::pdf_scan;
  if (name == "picture") return ai::DocumentKind::picture;
  return std::nullopt;
}

}  // namespace

std::filesystem::path own_executable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

std::expected<std::string, std::string> read_document(const std::filesystem::path& reader, DocumentReading how,
                                                      const std::filesystem::path& file) {
  auto outcome =
      run_limited_child({reader.string(), kDocumentReaderCommand, reading_name(how), file.string()}, limits_for(how));
  if (!outcome) return std::unexpected(outcome.error());
  // A child stopped by a limit or a signal gives the fixed too-complex message, with no partial
  // output.
  if (!outcome->finished) return std::unexpected(std::string(kDocumentTooComplex));
  if (outcome->exit_code == 0) return std::move(outcome->output);
  // Any other exit, such as 127 when exec failed, or status 3 with nothing printed, falls to the
  // same too-complex message below.
  if (outcome->exit_code == kReaderFailed && !outcome->output.empty()) return std::unexpected(outcome->output);
  return std::unexpected(std::string(kDocumentTooComplex));
}

int run_document_reader(const std::vector<std::string>& args) {
  // The reader answers on standard output only; the service reads nothing else.
  auto fail = [](const std::string& line) {
    std::cout << line << std::flush;
    return kReaderFailed;
  };
  if (args.size() != 2) return fail("读取简历文件的参数不正确");
  std::ifstream in(args[1], std::ios::binary);
  if (!in) return fail("简历文件读取失败");
  std::ostringstream read;
  read << in.rdbuf();
  const std::string bytes = read.str();
  // The size is checked after reading the whole file and before any recognition work.
  if (bytes.size() > kResumeMaxBytes) return fail("简历文件不能超过 20MB");
  if (!ai::engines_built_in()) return fail("本服务未包含文档识别");
  const auto kind = document_kind(args[0]);
  if (!kind) return fail("读取简历文件的方式不正确");
  std::expected<std::string, std::string> text;
  try {
    text = ai::document_text(*kind, bytes);
  } catch (const std::bad_alloc&) {
    return fail(kDocumentTooComplex);
  } catch (const std::exception& e) {
    return fail(std::string("简历文件无法读取：") + e.what());
  }
  if (!text) return fail(text.error());
  std::cout << *text << std::flush;
  return 0;
}

}  // namespace lumora
