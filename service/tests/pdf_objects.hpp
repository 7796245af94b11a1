#pragma once
// Small PDFs written object by object for tests, with a correct cross-reference table.
#include <cstdio>
#include <string>
#include <vector>

namespace lumora::testing {

// A stream object: its dictionary entries (without /Length), then the content.
inline std::string pdf_stream(const std::string& dictionary, const std::string& content) {
  return "<< " + dictionary + (dictionary.empty() ? "" : " ") + "/Length " + std::to_string(content.size()) +
         " >>\nstream\n" + content + "\nendstream";
}

// Object i + 1 is objects[i]; object 1 is the catalog.
inline std::string pdf_from_objects(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (auto offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
}

}  // namespace lumora::testing
