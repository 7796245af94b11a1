/*
 * Turns a model's loosely shaped JSON answer into a fixed shape where every key the shaper writes
 * is present with one type. The public shapers read members only through the private helpers
 * (field, text_field, texts, dimensions, scored), which yield null, empty text or empty lists for
 * absent or wrong-typed members, so a missing member never throws. The *_problem functions decide
 * whether an answer holds enough to count as a report. checked runs such a check on the raw answer
 * and shapes it only if it passes. Every score goes through score_of, so it ends up as an integer
 * from 0 to 100.
 */
#include "ai/openai/output_shapes.hpp"

#include "ai/text/utf8.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lumora::ai::shape {
namespace {

// Returns a copy of the member, or a null Json when m is not an object or has no such key; callers
// depend on getting null here rather than an exception, for example when m is an array.
Json field(const Json& m, std::string_view key) {
  if (!m.is_object()) return Json();
  const auto it = m.find(std::string(key));
  return it == m.end() ? Json() : *it;
}

// Whatever text_at yields for the key, trimmed, so a member holding only spaces reads as empty.
std::string text_field(const Json& m, std::string_view key) { return text::trim(text_at(m, key)); }

// Models name some members either way; the first non-empty one wins.
std::string text_field(const Json& m, std::string_view key, std::string_view other_key) {
  auto value = text_field(m, key);
  return value.empty() ? text_field(m, other_key) : value;
}

// A string member is split on newlines, so "a\nb" gives two items; an array or any other value
// goes through texts_of instead.
Json texts(const Json& m, std::string_view key) {
  const auto v = field(m, key);
  if (v.is_string()) return to_json_list(text::split_any(v.get<std::string>(), {"\n"}));
  return to_json_list(texts_of(v));
}

// Accepts either {score, analysis} or a bare score: 73 or "73" both give {score: 73, analysis:
// ""}.
Json scored(const Json& v) {
  Json out = Json::object();
  out["score"] = score_of(v.is_object() ? field(v, "score") : v);
  out["analysis"] = v.is_object() ? text_field(v, "analysis") : std::string();
  return out;
}

// Accepts an array of objects, where the title comes from "title" or else "name", or an object
// keyed by title, so {"skills": 80} gives [{title: "skills", score: 80, analysis: ""}]; any other
// type gives an empty array.
Json dimensions(const Json& v) {
  Json out = Json::array();
  if (v.is_array()) {
    for (const auto& d : v) {
      // Array items that are not objects are dropped, so they never reach the list as entries with
      // empty titles.
      if (!d.is_object()) continue;
      Json e = Json::object();
      e["title"] = text_field(d, "title", "name");
      e["score"] = score_of(field(d, "score"));
      e["analysis"] = text_field(d, "analysis");
      out.push_back(std::move(e));
    }
  } else if (v.is_object()) {
    for (const auto& [k, item] : v.items()) {
      Json e = Json::object();
      e["title"] = k;
      e["score"] = score_of(item.is_object() ? field(item, "score") : item);
      e["analysis"] = item.is_object() ? text_field(item, "analysis") : std::string();
      out.push_back(std::move(e));
    }
  }
  return out;
}

// Stricter than score_of. A number must be finite, and a string must be numeric in full after
// trimming: "85" passes, while "85 points" and "" fail.
bool is_score(const Json& v) {
  if (v.is_number()) return std::isfinite(v.get<double>());
  if (!v.is_string()) return false;
  const auto t = text::trim(v.get<std::string>());
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  // strtod leaves end just past the last character it parsed, so end reaches the terminator only
  // when the whole string is a number.
  return end && *end == '\0';
}

bool has_text(const Json& m, std::string_view key) { return !text_field(m, key).empty(); }

// A string member counts when it has any non-space text; otherwise texts_of must return at least
// one item.
bool has_items(const Json& m, std::string_view key) {
  const auto v = field(m, key);
  if (v.is_string()) return !text::trim(v.get<std::string>()).empty();
  return !texts_of(v).empty();
}

}  // namespace

// Passes only an object whose score is_score accepts and in which at least one of summary,
// highlights, issues or suggestions has content; the returned messages are shown to the user.
std::optional<std::string> resume_report_problem(const Json& m) {
  if (!m.is_object() || !is_score(field(m, "score"))) return "AI 服务返回的简历分析缺少综合评分，请重试";
  if (!has_text(m, "summary") && !has_items(m, "highlights") && !has_items(m, "issues") && !has_items(m, "suggestions"))
    return "AI 服务返回的简历分析没有内容，请重试";
  return std::nullopt;
}

// Looks inside a nested "result" object when there is one, and otherwise at the top level, the
// same way match does. The score may sit at either level. The checks run in order, so the first
// one that fails decides which message is returned.
std::optional<std::string> match_problem(const Json& m) {
  if (!m.is_object()) return "AI 服务返回的匹配分析格式不正确，请重试";
  const Json r = field(m, "result").is_object() ? field(m, "result") : m;
  if (!is_score(field(m, "score")) && !is_score(field(r, "score"))) return "AI 服务返回的匹配分析缺少综合评分，请重试";
  if (dimensions(field(r, "dimensions")).empty()) return "AI 服务返回的匹配分析缺少评分维度，请重试";
  if (!has_text(r, "summary") && !has_text(r, "analysis") && !has_items(r, "core_keywords") &&
      !has_items(r, "missing_keywords") && !has_items(r, "suggestions") && !has_items(r, "optimization_suggestions"))
    return "AI 服务返回的匹配分析没有结论或建议，请重试";
  return std::nullopt;
}

// The check runs before shaping because shaping fills gaps with defaults (score 0, empty lists),
// which would hide a missing score or empty content; an answer that has already failed is returned
// unchanged.
AiResult checked(AiResult answer, std::optional<std::string> (*problem)(const Json&), Json (*shape)(const Json&)) {
  if (!answer) return answer;
  if (auto p = problem(answer->data)) return ai_failure(AiError::Kind::bad_output, *p);
  answer->data = shape(answer->data);
  return answer;
}

// Worked cases: 87.6 rounds to 88; "87.6" is parsed by stod to 88; "85 points" gives 85 because
// stod reads a leading number; "abc" makes stod throw, which gives 0; 150 gives 100; -5 gives 0;
// true, null or an object give 0.
int score_of(const Json& value) {
  double v = 0;
  if (value.is_number())
    v = value.get<double>();
  else if (value.is_string()) {
    try {
      v = std::stod(value.get<std::string>());
    } catch (...) {
      v = 0;
    }
  }
  // stod accepts "nan" and "inf", so non-finite values are set to 0 here before rounding.
  if (!std::isfinite(v)) v = 0;
  return std::clamp(static_cast<int>(std::lround(v)), 0, 100);
}

// The description comes from "description", or from "ai_description" when that is empty, and is
// written under both keys. jd_text is always the caller's original text and never the model's.
Json jd(const Json& m, std::string_view jd_text) {
  Json out = Json::object();
  for (const char* key : {"title", "company", "salary", "experience", "education"}) out[key] = text_field(m, key);
  out["jd_text"] = std::string(jd_text);
  const auto description = text_field(m, "description", "ai_description");
  out["description"] = description;
  out["ai_description"] = description;
  out["responsibilities"] = texts(m, "responsibilities");
  out["requirements"] = texts(m, "requirements");
  out["skills"] = texts(m, "skills");
  return out;
}

Json answer_text(const Json& m) {
  Json out = Json::object();
  out["answer"] = text_field(m, "answer", "content");
  return out;
}

// Entries of the four list keys keep exactly six text fields each; list members that are not
// objects are dropped.
Json smart_fill(const Json& m) {
  Json out = Json::object();
  for (const char* key : {"name", "mobile", "email", "gender", "birthdate", "work_years", "target_title",
                          "intended_city", "expected_salary", "available_date"})
    out[key] = text_field(m, key);
  for (const char* key : {"education", "work", "internship", "projects"}) {
    Json list = Json::array();
    const auto v = field(m, key);
    if (v.is_array())
      for (const auto& e : v) {
        if (!e.is_object()) continue;
        Json entry = Json::object();
        for (const char* f : {"name", "secondary", "role", "start_date", "end_date", "content"})
          entry[f] = text_field(e, f);
        list.push_back(std::move(entry));
      }
    out[key] = std::move(list);
  }
  out["honors"] = texts(m, "honors");
  out["summary"] = text_field(m, "summary");
  // Only what the model found: an empty list would replace what the user already has.
  Json found = Json::object();
  // Only emptiness of the value itself is tested, so a list whose entries all have empty fields is
  // still kept.
  for (auto& [key, value] : out.items())
    if (!((value.is_string() && value.get<std::string>().empty()) || (value.is_array() && value.empty())))
      found[key] = value;
  return found;
}

Json resume_report(const Json& m) {
  Json out = Json::object();
  out["score"] = score_of(field(m, "score"));
  out["summary"] = text_field(m, "summary");
  out["highlights"] = texts(m, "highlights");
  out["issues"] = texts(m, "issues");
  out["suggestions"] = texts(m, "suggestions");
  return out;
}

// Titles are matched by position: the i-th returned section takes the i-th requested title when
// that title is non-empty. Extra returned sections keep the model's titles, and sections the model
// left out are not added.
Json sections(const Json& m, const Json& request_profile) {
  Json out = Json::object();
  Json list = Json::array();
  const auto v = field(m, "sections");
  if (v.is_array())
    for (const auto& s : v) {
      Json e = Json::object();
      e["title"] = text_field(s, "title");
      e["content"] = text_field(s, "content");
      list.push_back(std::move(e));
    }
  // Keep the request's section titles when the model renamed them.
  const auto asked = field(request_profile, "sections");
  if (asked.is_array())
    for (std::size_t i = 0; i < list.size() && i < asked.size(); ++i)
      if (!text_field(asked[i], "title").empty()) list[i]["title"] = text_field(asked[i], "title");
  out["sections"] = std::move(list);
  return out;
}

// At most the first six dimensions are kept. summary falls back to "analysis", and suggestions
// fall back to "optimization_suggestions" when the first list is empty.
Json match(const Json& m) {
  const Json r = field(m, "result").is_object() ? field(m, "result") : m;
  Json result = Json::object();
  auto dims = dimensions(field(r, "dimensions"));
  if (dims.size() > 6) dims.erase(dims.begin() + 6, dims.end());
  result["dimensions"] = std::move(dims);
  result["jd_coverage"] = score_of(field(r, "jd_coverage"));
  for (const char* key : {"competitiveness", "interview_risk", "optimization_impact"})
    result[key] = scored(field(r, key));
  result["summary"] = text_field(r, "summary", "analysis");
  result["core_keywords"] = texts(r, "core_keywords");
  result["missing_keywords"] = texts(r, "missing_keywords");
  auto suggestions = texts(r, "suggestions");
  if (suggestions.empty()) suggestions = texts(r, "optimization_suggestions");
  result["suggestions"] = std::move(suggestions);

  Json out = Json::object();
  auto score = field(m, "score");
  // The nested score is used only when the top-level one is absent; a top-level "x" still wins and
  // scores 0.
  if (score.is_null()) score = field(r, "score");
  out["score"] = score_of(score);
  out["result"] = std::move(result);
  return out;
}

// Accepts a bare array or {"questions": [...]}. Items with empty content are skipped and do not
// count toward count, and count of zero or less gives an empty list.
Json questions(const Json& m, int count) {
  Json list = Json::array();
  const auto v = m.is_array() ? m : field(m, "questions");
  if (v.is_array())
    for (const auto& q : v) {
      if (static_cast<int>(list.size()) >= count) break;
      const auto content = q.is_object() ? text_field(q, "content") : text::trim(text_of(q));
      if (content.empty()) continue;
      Json e = Json::object();
      e["content"] = content;
      e["answer_guide"] = q.is_object() ? text_field(q, "answer_guide") : std::string();
      // Importance goes through score_of and is then clamped: "2" gives 2, 7 gives 3, and a
      // missing value gives 0, which becomes 1; bare string items always get 1.
      const int importance = q.is_object() ? score_of(field(q, "importance")) : 1;
      e["importance"] = std::clamp(importance, 1, 3);
      list.push_back(std::move(e));
    }
  Json out = Json::object();
  out["questions"] = std::move(list);
  return out;
}

Json answer_analysis(const Json& m) {
  Json out = Json::object();
  out["score"] = score_of(field(m, "score"));
  out["summary"] = text_field(m, "summary");
  out["strengths"] = texts(m, "strengths");
  out["suggestions"] = texts(m, "suggestions");
  out["improved_answer"] = text_field(m, "improved_answer");
  return out;
}

Json interviewer_turn(const Json& m) {
  Json out = Json::object();
  out["content"] = text_field(m, "content", "question");
  return out;
}

// At most five dimensions are kept, read from a nested "review" object when present and otherwise
// from the top level.
Json review(const Json& m) {
  const Json r = field(m, "review").is_object() ? field(m, "review") : m;
  Json review = Json::object();
  auto dims = dimensions(field(r, "dimensions"));
  if (dims.size() > 5) dims.erase(dims.begin() + 5, dims.end());
  review["dimensions"] = std::move(dims);
  review["summary"] = text_field(r, "summary");
  review["highlights"] = texts(r, "highlights");
  review["improvements"] = texts(r, "improvements");
  Json out = Json::object();
  auto score = field(m, "score");
  if (score.is_null()) score = field(r, "score");
  int s = score_of(score);
  // The score is still null only when neither level has one. In that case it is the integer mean
  // of the kept dimension scores: 80, 75 and 90 give 245 / 3 = 81.
  if (score.is_null() && !review["dimensions"].empty()) {
    int sum = 0;
    for (const auto& d : review["dimensions"]) sum += d["score"].get<int>();
    s = sum / static_cast<int>(review["dimensions"].size());
  }
  out["score"] = s;
  out["review"] = std::move(review);
  return out;
}

}  // namespace lumora::ai::shape
