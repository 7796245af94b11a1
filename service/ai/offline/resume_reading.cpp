/*
 * Builds one ResumeView from a stored resume record, a profile given as JSON, or plain resume
 * text. read_resume prefers a non-empty parsed_data object and otherwise falls back to the
 * record's text, which read_resume_text either parses as JSON or turns into a profile through
 * fill_profile_from_text. read_profile does the actual gathering: experiences in a fixed order
 * (work, internship, projects), education lines, honors and summary, each taken from whichever of
 * several alternative keys comes first. It then flattens every word of the profile into view.text
 * and appends any extra raw text, so keyword search also sees text the profile did not capture.
 */
#include "ai/offline/resume_reading.hpp"

#include "ai/offline/resume_fill.hpp"
#include "ai/text/utf8.hpp"

namespace lumora::ai::offline {
namespace {

// Keys are tried in the caller's order, and the first non-empty text wins; if every key is empty
// or missing, the result is "".
std::string first_text(const Json& record, const std::vector<std::string_view>& keys) {
  for (auto key : keys) {
    auto text = text_at(record, key);
    if (!text.empty()) return text;
  }
  return {};
}

// A value may be a string or an array of lines, and an array is joined with newlines. A key whose
// value is an empty array, or a string that yields no text, falls through to the next key rather
// than ending the search.
std::string entry_content(const Json& entry) {
  for (std::string_view key : {"content", "detail", "description", "responsibilities"}) {
    const auto it = entry.find(std::string(key));
    if (it == entry.end()) continue;
    if (it->is_array()) {
      std::string joined;
      for (const auto& line : texts_of(*it)) joined += (joined.empty() ? "" : "\n") + line;
      if (!joined.empty()) return joined;
    } else if (auto t = text_of(*it); !t.empty()) {
      return t;
    }
  }
  return {};
}

// Only the first present key is read, so a "work_entries" list hides any "work" or "experience"
// value. A plain string becomes a single entry that has only content. Array items that are not
// objects, or that have no name, role or content, are dropped.
void collect_entries(const Json& profile, const std::vector<std::string_view>& keys, const std::string& kind,
                     std::vector<Experience>& out) {
  const Json* list = first_present(profile, keys);
  if (!list) return;
  if (list->is_string()) {
    auto content = text::trim(list->get<std::string>());
    if (!content.empty()) out.push_back({kind, "", "", content});
    return;
  }
  if (!list->is_array()) return;
  for (const auto& e : *list) {
    if (!e.is_object()) continue;
    // Example: {"company":"A","position":"B"} gives name "A" and role "B", because "name" and
    // "school" are absent and "role" is absent.
    Experience x{kind, first_text(e, {"name", "school", "company", "project_name", "title"}),
                 first_text(e, {"role", "position", "degree"}), entry_content(e)};
    if (!x.name.empty() || !x.role.empty() || !x.content.empty()) out.push_back(std::move(x));
  }
}

void append_words(const Json& value, std::string& out) {
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    // rfind with position 0 is a prefix test, so only strings that begin with "data:" are skipped.
    if (s.rfind("data:", 0) == 0) return;  // photos
    if (!s.empty()) out += s + "\n";
  } else if (value.is_number()) {
    out += text_of(value) + "\n";
  } else if (value.is_array()) {
    for (const auto& item : value) append_words(item, out);
  } else if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      // Ids, photo fields and any key starting with "module_" are skipped at every depth, so their
      // values never reach the search text.
      if (key == "id" || key == "avatar" || key == "resume_photo_url" || key.rfind("module_", 0) == 0) continue;
      append_words(item, out);
    }
  }
}

}  // namespace

// A non-object record gives null. Null values and "" are skipped, but an empty array or empty
// object still counts as present.
const Json* first_present(const Json& record, const std::vector<std::string_view>& keys) {
  if (!record.is_object()) return nullptr;
  for (auto key : keys) {
    const auto it = record.find(std::string(key));
    if (it == record.end() || it->is_null()) continue;
    if (it->is_string() && it->get_ref<const std::string&>().empty()) continue;
    return &*it;
  }
  return nullptr;
}

ResumeView read_profile(const Json& profile_in, std::string_view extra_text) {
  ResumeView view;
  // A non-object profile is replaced by an empty object, so the lookups that follow always see an
  // object.
  view.profile = profile_in.is_object() ? profile_in : Json::object();
  const auto& p = view.profile;
  collect_entries(p, {"work_entries", "work", "experience"}, "工作经历", view.experiences);
  collect_entries(p, {"internship_entries", "internship"}, "实习经历", view.experiences);
  collect_entries(p, {"project_entries", "projects"}, "项目经历", view.experiences);

  if (const Json* edu = first_present(p, {"education_entries", "education"})) {
    if (edu->is_string()) {
      if (auto t = text::trim(edu->get<std::string>()); !t.empty()) view.education.push_back(t);
    } else if (edu->is_array()) {
      for (const auto& e : *edu) {
        std::string line;
        // Example: {"school":"X","major":"Y","degree":"本科"} gives "X Y 本科"; missing parts are left
        // out without doubled spaces.
        for (auto part : {first_text(e, {"name", "school"}), first_text(e, {"secondary", "major"}),
                          first_text(e, {"role", "degree"})})
          if (!part.empty()) line += (line.empty() ? "" : " ") + part;
        if (!line.empty()) view.education.push_back(line);
      }
    }
  }
  if (const Json* honors = first_present(p, {"honor_entries", "honors", "certificates"}))
    view.honors = texts_of(*honors);
  view.summary = text::trim(text_at(p, "summary"));

  append_words(p, view.text);
  // The extra text is appended straight after the profile words, which already end in a newline
  // when any were written.
  if (!extra_text.empty()) view.text += std::string(extra_text);
  view.text = text::trim(view.text);
  return view;
}

ResumeView read_resume_text(std::string_view input) {
  const auto trimmed = text::trim(input);
  // Only text that starts with '{' is tried as JSON. A parse that does not yield an object falls
  // through to the plain-text path.
  if (!trimmed.empty() && trimmed.front() == '{') {
    const auto parsed = Json::parse(trimmed, nullptr, false);
    if (parsed.is_object()) return read_profile(parsed);
  }
  return read_profile(fill_profile_from_text(trimmed), trimmed);
}

ResumeView read_resume(const Json& record) {
  if (!record.is_object()) return {};
  std::string parsed_text = text_at(record, "parsed_text");
  // Text that contains this marker is treated as no text at all.
  if (text::contains(parsed_text, "等待OCR")) parsed_text.clear();
  const auto data = record.find("parsed_data");
  // An empty parsed_data object counts as no profile, and the text path is used instead.
  const bool has_profile = data != record.end() && data->is_object() && !data->empty();
  if (has_profile) return read_profile(*data, parsed_text);
  if (!text::trim(parsed_text).empty()) return read_resume_text(parsed_text);
  return {};
}

}  // namespace lumora::ai::offline
