#pragma once
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace lumora {

// How a stored resume file is read.
enum class DocumentReading { pdf_text, pdf_scan, picture };

// What a resume keeps when its file used up the reader's time or memory.
inline constexpr const char* kDocumentTooComplex = "简历内容过于复杂，无法读取文字，请上传其他格式";

// Reads the file's text in a child process (`reader` is this service's executable) under time,
// CPU and memory limits: a hostile file can stop only that child. A failure is one Chinese line.
std::expected<std::string, std::string> read_document(const std::filesystem::path& reader, DocumentReading how,
                                                      const std::filesystem::path& file);

// The child's side (`lumora-service read-document <how> <file>`): prints the text, or one
// Chinese line with exit status 3. Returns the exit status.
int run_document_reader(const std::vector<std::string>& args);
inline constexpr const char* kDocumentReaderCommand = "read-document";

// The executable to start as the reader: this program itself.
std::filesystem::path own_executable();

}  // namespace lumora
