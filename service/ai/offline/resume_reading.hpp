#pragma once
// One view of a resume for the rules: the profile (stored or read from the
// text), its experiences under any of the profile's alternative keys, and all
// of its words as one text for keyword search.
#include "ai/json.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::offline {

struct Experience {
  std::string kind;  // 工作经历, 实习经历 or 项目经历
  std::string name;
  std::string role;
  std::string content;
};

struct ResumeView {
  Json profile = Json::object();
  std::string text;
  std::vector<Experience> experiences;
  std::vector<std::string> education;  // "school major degree"
  std::vector<std::string> honors;
  std::string summary;
  bool empty() const { return text.empty(); }
};

// From a resume record ({parsed_data, parsed_text}); null gives an empty view.
ResumeView read_resume(const Json& resume_record);
// From text that is either a profile as JSON text or a plain resume text.
ResumeView read_resume_text(std::string_view text);
ResumeView read_profile(const Json& profile, std::string_view extra_text = {});

// The first of the keys whose value is present and not null or "".
const Json* first_present(const Json& record, const std::vector<std::string_view>& keys);

}  // namespace lumora::ai::offline
