/*
 * Reads a profile JSON the way the resume editor does. A module counts as on unless
 * module_settings switches it off. Content counts either by the recursive filled rule or by
 * entry_written, which ignores ids and dates. empty_modules walks the eight fixed modules and
 * checks each one's own keys, trying alternative key names through first_present.
 * profile_completeness scores the items listed in contract::completeness_modules, and
 * profile_has_content looks at every key except module state and the avatar.
 */
#include "ai/offline/profile_modules.hpp"

#include "ai/offline/resume_reading.hpp"
#include "ai/text/utf8.hpp"
#include "contract_constants.hpp"

#include <algorithm>
#include <cmath>

namespace lumora::ai::offline {
namespace {

// A module is on unless module_settings is an object holding this key as the boolean false. A
// non-object profile, missing settings, a missing key or a non-boolean value all leave it on.
bool switched_on(const Json& profile, const std::string& key) {
  if (!profile.is_object()) return true;
  const auto settings = profile.find("module_settings");
  if (settings == profile.end() || !settings->is_object()) return true;
  const auto flag = settings->find(key);
  return flag == settings->end() || !(flag->is_boolean() && !flag->get<bool>());
}

// The editor's rule: any non-blank text, true or non-zero number inside counts.
bool filled(const Json& v) {
  if (v.is_string()) return !text::trim(v.get<std::string>()).empty();
  if (v.is_array()) return std::any_of(v.begin(), v.end(), filled);
  if (v.is_object()) return std::any_of(v.begin(), v.end(), [](const Json& item) { return filled(item); });
  if (v.is_boolean()) return v.get<bool>();
  // Numbers are compared as double, so 0 and 0.0 both count as empty, while -1 counts as filled.
  if (v.is_number()) return v.get<double>() != 0;
  // Null and any other remaining type never count.
  return false;
}

Json at(const Json& p, const char* key) {
  if (!p.is_object()) return Json();
  const auto it = p.find(key);
  return it == p.end() ? Json() : *it;
}

// A reader's rule: an entry counts when it names something or says something.
bool entry_written(const Json& e) {
  if (e.is_string()) return !text::trim(e.get<std::string>()).empty();
  if (!e.is_object()) return false;
  for (const auto& [key, value] : e.items()) {
    // Identifier and date keys are skipped, so an entry holding only an id and a date range still
    // counts as not written.
    if (key == "id" || key == "start_date" || key == "end_date" || key == "startDate" || key == "endDate") continue;
    if (filled(value)) return true;
  }
  return false;
}

// A completeness item's value: the first of its keys that is not absent, null or empty text, else
// the last key's.
Json item_value(const Json& p, const std::vector<std::string_view>& keys) {
  for (const auto key : keys) {
    Json value = at(p, std::string(key).c_str());
    // Whitespace-only text stops the search here even though filled rejects it later. With keys
    // {a, b} and a = " ", the result is " ", which scores as not done even when b is filled.
    if (!value.is_null() && !(value.is_string() && value.get<std::string>().empty())) return value;
  }
  // Reached when every key is absent, null or empty text. The last key's value is then null or an
  // empty string, so it never counts as filled.
  return keys.empty() ? Json() : at(p, std::string(keys.back()).c_str());
}

bool list_written(const Json* list) {
  // A module stored as a single string counts when its trimmed text is non-empty. Otherwise it
  // must be an array with at least one written entry; any other type counts as empty.
  if (!list) return false;
  if (list->is_string()) return !text::trim(list->get<std::string>()).empty();
  return list->is_array() && std::any_of(list->begin(), list->end(), entry_written);
}

}  // namespace

const std::vector<ProfileModule>& profile_modules() {
  static const std::vector<ProfileModule> kModules = {
      {"basic", "基础信息"},      {"target", "求职意向"},   {"education", "教育背景"}, {"work", "工作经历"},
      {"internship", "实习经历"}, {"projects", "项目经历"}, {"honors", "荣誉证书"},    {"summary", "个人优势"},
  };
  return kModules;
}

std::vector<ProfileModule> empty_modules(const Json& p) {
  std::vector<ProfileModule> out;
  for (const auto& m : profile_modules()) {
    if (!switched_on(p, m.key)) continue;
    bool written = false;
    // Basic and target are written when any one of their listed keys is filled. The remaining
    // modules are lists read through first_present's alternative key names.
    if (m.key == "basic") {
      for (const char* key : {"name", "mobile", "email", "gender", "birthdate"})
        written = written || filled(at(p, key));
    } else if (m.key == "target") {
      for (const char* key : {"target_title", "title", "intended_city", "expected_salary", "available_date"})
        written = written || filled(at(p, key));
    } else if (m.key == "education") {
      written = list_written(first_present(p, {"education_entries", "education"}));
    } else if (m.key == "work") {
      written = list_written(first_present(p, {"work_entries", "work", "experience"}));
    } else if (m.key == "internship") {
      written = list_written(first_present(p, {"internship_entries", "internship"}));
    } else if (m.key == "projects") {
      written = list_written(first_present(p, {"project_entries", "projects"}));
    } else if (m.key == "honors") {
      written = list_written(first_present(p, {"honor_entries", "honors", "certificates"}));
    } else {
      // summary is the only key left after the seven checks above, read as a single value.
      written = filled(at(p, "summary"));
    }
    // The result keeps the order of profile_modules.
    if (!written) out.push_back(m);
  }
  return out;
}

int profile_completeness(const Json& p) {
  int items = 0, done = 0;
  for (const auto& module : contract::completeness_modules()) {
    if (!switched_on(p, std::string(module.key))) continue;
    for (const auto& keys : module.items) {
      ++items;
      done += filled(item_value(p, keys));
    }
  }
  // No items counted, because all modules are off or none are listed, gives 0 rather than a
  // division by zero.
  if (items == 0) return 0;
  // Rounded half up. For example, 7 done of 12 items is 58.33, giving 58; 1 of 8 is 12.5, giving
  // 13.
  return static_cast<int>(std::floor(100.0 * done / items + 0.5));
}

bool profile_has_content(const Json& p) {
  if (!p.is_object()) return false;
  for (const auto& [key, value] : p.items()) {
    // Keys starting with module_ (such as module_settings) and avatar never count as content.
    if (key.rfind("module_", 0) == 0 || key == "avatar") continue;
    // Arrays are judged entry by entry, so a list of id-and-date-only entries is empty. Other
    // values use filled, which looks inside objects without skipping dates.
    if (value.is_array() ? std::any_of(value.begin(), value.end(), entry_written) : filled(value)) return true;
  }
  return false;
}

}  // namespace lumora::ai::offline
