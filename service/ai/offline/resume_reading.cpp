#include "ai/offline/resume_reading.hpp"

#include "ai/offline/resume_fill.hpp"
#include "ai/text/utf8.hpp"

namespace lumora::ai::offline {
namespace {

std::string firstText(const Json& record, const std::vector<std::string_view>& keys) {
  for (auto key : keys) {
    auto text = textAt(record, key);
    if (!text.empty()) return text;
  }
  return {};
}

std::string entryContent(const Json& entry) {
  for (std::string_view key : {"content", "detail", "description", "responsibilities"}) {
    const auto it = entry.find(std::string(key));
    if (it == entry.end()) continue;
    if (it->is_array()) {
      std::string joined;
      for (const auto& line : textsOf(*it)) joined += (joined.empty() ? "" : "\n") + line;
      if (!joined.empty()) return joined;
    } else if (auto t = textOf(*it); !t.empty()) {
      return t;
    }
  }
  return {};
}

void collectEntries(const Json& profile, const std::vector<std::string_view>& keys, const std::string& kind,
                    std::vector<Experience>& out) {
  const Json* list = firstPresent(profile, keys);
  if (!list) return;
  if (list->is_string()) {
    auto content = text::trim(list->get<std::string>());
    if (!content.empty()) out.push_back({kind, "", "", content});
    return;
  }
  if (!list->is_array()) return;
  for (const auto& e : *list) {
    if (!e.is_object()) continue;
    Experience x{kind, firstText(e, {"name", "school", "company", "project_name", "title"}),
                 firstText(e, {"role", "position", "degree"}), entryContent(e)};
    if (!x.name.empty() || !x.role.empty() || !x.content.empty()) out.push_back(std::move(x));
  }
}

void appendWords(const Json& value, std::string& out) {
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (s.rfind("data:", 0) == 0) return;  // photos
    if (!s.empty()) out += s + "\n";
  } else if (value.is_number()) {
    out += textOf(value) + "\n";
  } else if (value.is_array()) {
    for (const auto& item : value) appendWords(item, out);
  } else if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      if (key == "id" || key == "avatar" || key == "resume_photo_url" || key.rfind("module_", 0) == 0) continue;
      appendWords(item, out);
    }
  }
}

}  // namespace

const Json* firstPresent(const Json& record, const std::vector<std::string_view>& keys) {
  if (!record.is_object()) return nullptr;
  for (auto key : keys) {
    const auto it = record.find(std::string(key));
    if (it == record.end() || it->is_null()) continue;
    if (it->is_string() && it->get_ref<const std::string&>().empty()) continue;
    return &*it;
  }
  return nullptr;
}

ResumeView readProfile(const Json& profile_in, std::string_view extra_text) {
  ResumeView view;
  view.profile = profile_in.is_object() ? profile_in : Json::object();
  const auto& p = view.profile;
  collectEntries(p, {"work_entries", "work", "experience"}, "工作经历", view.experiences);
  collectEntries(p, {"internship_entries", "internship"}, "实习经历", view.experiences);
  collectEntries(p, {"project_entries", "projects"}, "项目经历", view.experiences);

  if (const Json* edu = firstPresent(p, {"education_entries", "education"})) {
    if (edu->is_string()) {
      if (auto t = text::trim(edu->get<std::string>()); !t.empty()) view.education.push_back(t);
    } else if (edu->is_array()) {
      for (const auto& e : *edu) {
        std::string line;
        for (auto part :
             {firstText(e, {"name", "school"}), firstText(e, {"secondary", "major"}), firstText(e, {"role", "degree"})})
          if (!part.empty()) line += (line.empty() ? "" : " ") + part;
        if (!line.empty()) view.education.push_back(line);
      }
    }
  }
  if (const Json* honors = firstPresent(p, {"honor_entries", "honors", "certificates"})) view.honors = textsOf(*honors);
  view.summary = text::trim(textAt(p, "summary"));

  appendWords(p, view.text);
  if (!extra_text.empty()) view.text += std::string(extra_text);
  view.text = text::trim(view.text);
  return view;
}

ResumeView readResumeText(std::string_view input) {
  const auto trimmed = text::trim(input);
  if (!trimmed.empty() && trimmed.front() == '{') {
    const auto parsed = Json::parse(trimmed, nullptr, false);
    if (parsed.is_object()) return readProfile(parsed);
  }
  return readProfile(fillProfileFromText(trimmed), trimmed);
}

ResumeView readResume(const Json& record) {
  if (!record.is_object()) return {};
  std::string parsed_text = textAt(record, "parsed_text");
  if (text::contains(parsed_text, "等待OCR")) parsed_text.clear();
  const auto data = record.find("parsed_data");
  const bool has_profile = data != record.end() && data->is_object() && !data->empty();
  if (has_profile) return readProfile(*data, parsed_text);
  if (!text::trim(parsed_text).empty()) return readResumeText(parsed_text);
  return {};
}

}  // namespace lumora::ai::offline
