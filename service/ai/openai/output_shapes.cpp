#include "ai/openai/output_shapes.hpp"

#include "ai/text/utf8.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lumora::ai::shape {
namespace {

Json field(const Json& m, std::string_view key) {
  if (!m.is_object()) return Json();
  const auto it = m.find(std::string(key));
  return it == m.end() ? Json() : *it;
}

std::string textField(const Json& m, std::string_view key) { return text::trim(textAt(m, key)); }

// Models name some members either way; the first non-empty one wins.
std::string textField(const Json& m, std::string_view key, std::string_view other_key) {
  auto value = textField(m, key);
  return value.empty() ? textField(m, other_key) : value;
}

Json texts(const Json& m, std::string_view key) {
  const auto v = field(m, key);
  if (v.is_string()) return toJsonList(text::splitAny(v.get<std::string>(), {"\n"}));
  return toJsonList(textsOf(v));
}

Json scored(const Json& v) {
  Json out = Json::object();
  out["score"] = scoreOf(v.is_object() ? field(v, "score") : v);
  out["analysis"] = v.is_object() ? textField(v, "analysis") : std::string();
  return out;
}

Json dimensions(const Json& v) {
  Json out = Json::array();
  if (v.is_array()) {
    for (const auto& d : v) {
      if (!d.is_object()) continue;
      Json e = Json::object();
      e["title"] = textField(d, "title", "name");
      e["score"] = scoreOf(field(d, "score"));
      e["analysis"] = textField(d, "analysis");
      out.push_back(std::move(e));
    }
  } else if (v.is_object()) {
    for (const auto& [k, item] : v.items()) {
      Json e = Json::object();
      e["title"] = k;
      e["score"] = scoreOf(item.is_object() ? field(item, "score") : item);
      e["analysis"] = item.is_object() ? textField(item, "analysis") : std::string();
      out.push_back(std::move(e));
    }
  }
  return out;
}

bool isScore(const Json& v) {
  if (v.is_number()) return std::isfinite(v.get<double>());
  if (!v.is_string()) return false;
  const auto t = text::trim(v.get<std::string>());
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  return end && *end == '\0';
}

bool hasText(const Json& m, std::string_view key) { return !textField(m, key).empty(); }

bool hasItems(const Json& m, std::string_view key) {
  const auto v = field(m, key);
  if (v.is_string()) return !text::trim(v.get<std::string>()).empty();
  return !textsOf(v).empty();
}

}  // namespace

std::optional<std::string> resumeReportProblem(const Json& m) {
  if (!m.is_object() || !isScore(field(m, "score"))) return "AI 服务返回的简历分析缺少综合评分，请重试";
  if (!hasText(m, "summary") && !hasItems(m, "highlights") && !hasItems(m, "issues") && !hasItems(m, "suggestions"))
    return "AI 服务返回的简历分析没有内容，请重试";
  return std::nullopt;
}

std::optional<std::string> matchProblem(const Json& m) {
  if (!m.is_object()) return "AI 服务返回的匹配分析格式不正确，请重试";
  const Json r = field(m, "result").is_object() ? field(m, "result") : m;
  if (!isScore(field(m, "score")) && !isScore(field(r, "score"))) return "AI 服务返回的匹配分析缺少综合评分，请重试";
  if (dimensions(field(r, "dimensions")).empty()) return "AI 服务返回的匹配分析缺少评分维度，请重试";
  if (!hasText(r, "summary") && !hasText(r, "analysis") && !hasItems(r, "core_keywords") &&
      !hasItems(r, "missing_keywords") && !hasItems(r, "suggestions") && !hasItems(r, "optimization_suggestions"))
    return "AI 服务返回的匹配分析没有结论或建议，请重试";
  return std::nullopt;
}

AiResult checked(AiResult answer, std::optional<std::string> (*problem)(const Json&), Json (*shape)(const Json&)) {
  if (!answer) return answer;
  if (auto p = problem(answer->data)) return aiFailure(AiError::Kind::BadOutput, *p);
  answer->data = shape(answer->data);
  return answer;
}

int scoreOf(const Json& value) {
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
  if (!std::isfinite(v)) v = 0;
  return std::clamp(static_cast<int>(std::lround(v)), 0, 100);
}

Json jd(const Json& m, std::string_view jd_text) {
  Json out = Json::object();
  for (const char* key : {"title", "company", "salary", "experience", "education"}) out[key] = textField(m, key);
  out["jd_text"] = std::string(jd_text);
  const auto description = textField(m, "description", "ai_description");
  out["description"] = description;
  out["ai_description"] = description;
  out["responsibilities"] = texts(m, "responsibilities");
  out["requirements"] = texts(m, "requirements");
  out["skills"] = texts(m, "skills");
  return out;
}

Json answerText(const Json& m) {
  Json out = Json::object();
  out["answer"] = textField(m, "answer", "content");
  return out;
}

Json smartFill(const Json& m) {
  Json out = Json::object();
  for (const char* key : {"name", "mobile", "email", "gender", "birthdate", "work_years", "target_title",
                          "intended_city", "expected_salary", "available_date"})
    out[key] = textField(m, key);
  for (const char* key : {"education", "work", "internship", "projects"}) {
    Json list = Json::array();
    const auto v = field(m, key);
    if (v.is_array())
      for (const auto& e : v) {
        if (!e.is_object()) continue;
        Json entry = Json::object();
        for (const char* f : {"name", "secondary", "role", "start_date", "end_date", "content"})
          entry[f] = textField(e, f);
        list.push_back(std::move(entry));
      }
    out[key] = std::move(list);
  }
  out["honors"] = texts(m, "honors");
  out["summary"] = textField(m, "summary");
  // Only what the model found: an empty list would replace what the user already has.
  Json found = Json::object();
  for (auto& [key, value] : out.items())
    if (!((value.is_string() && value.get<std::string>().empty()) || (value.is_array() && value.empty())))
      found[key] = value;
  return found;
}

Json resumeReport(const Json& m) {
  Json out = Json::object();
  out["score"] = scoreOf(field(m, "score"));
  out["summary"] = textField(m, "summary");
  out["highlights"] = texts(m, "highlights");
  out["issues"] = texts(m, "issues");
  out["suggestions"] = texts(m, "suggestions");
  return out;
}

Json sections(const Json& m, const Json& request_profile) {
  Json out = Json::object();
  Json list = Json::array();
  const auto v = field(m, "sections");
  if (v.is_array())
    for (const auto& s : v) {
      Json e = Json::object();
      e["title"] = textField(s, "title");
      e["content"] = textField(s, "content");
      list.push_back(std::move(e));
    }
  // Keep the request's section titles when the model renamed them.
  const auto asked = field(request_profile, "sections");
  if (asked.is_array())
    for (std::size_t i = 0; i < list.size() && i < asked.size(); ++i)
      if (!textField(asked[i], "title").empty()) list[i]["title"] = textField(asked[i], "title");
  out["sections"] = std::move(list);
  return out;
}

Json match(const Json& m) {
  const Json r = field(m, "result").is_object() ? field(m, "result") : m;
  Json result = Json::object();
  auto dims = dimensions(field(r, "dimensions"));
  if (dims.size() > 6) dims.erase(dims.begin() + 6, dims.end());
  result["dimensions"] = std::move(dims);
  result["jd_coverage"] = scoreOf(field(r, "jd_coverage"));
  for (const char* key : {"competitiveness", "interview_risk", "optimization_impact"})
    result[key] = scored(field(r, key));
  result["summary"] = textField(r, "summary", "analysis");
  result["core_keywords"] = texts(r, "core_keywords");
  result["missing_keywords"] = texts(r, "missing_keywords");
  auto suggestions = texts(r, "suggestions");
  if (suggestions.empty()) suggestions = texts(r, "optimization_suggestions");
  result["suggestions"] = std::move(suggestions);

  Json out = Json::object();
  auto score = field(m, "score");
  if (score.is_null()) score = field(r, "score");
  out["score"] = scoreOf(score);
  out["result"] = std::move(result);
  return out;
}

Json questions(const Json& m, int count) {
  Json list = Json::array();
  const auto v = m.is_array() ? m : field(m, "questions");
  if (v.is_array())
    for (const auto& q : v) {
      if (static_cast<int>(list.size()) >= count) break;
      const auto content = q.is_object() ? textField(q, "content") : text::trim(textOf(q));
      if (content.empty()) continue;
      Json e = Json::object();
      e["content"] = content;
      e["answer_guide"] = q.is_object() ? textField(q, "answer_guide") : std::string();
      const int importance = q.is_object() ? scoreOf(field(q, "importance")) : 1;
      e["importance"] = std::clamp(importance, 1, 3);
      list.push_back(std::move(e));
    }
  Json out = Json::object();
  out["questions"] = std::move(list);
  return out;
}

Json answerAnalysis(const Json& m) {
  Json out = Json::object();
  out["score"] = scoreOf(field(m, "score"));
  out["summary"] = textField(m, "summary");
  out["strengths"] = texts(m, "strengths");
  out["suggestions"] = texts(m, "suggestions");
  out["improved_answer"] = textField(m, "improved_answer");
  return out;
}

Json interviewerTurn(const Json& m) {
  Json out = Json::object();
  out["content"] = textField(m, "content", "question");
  return out;
}

Json review(const Json& m) {
  const Json r = field(m, "review").is_object() ? field(m, "review") : m;
  Json review = Json::object();
  auto dims = dimensions(field(r, "dimensions"));
  if (dims.size() > 5) dims.erase(dims.begin() + 5, dims.end());
  review["dimensions"] = std::move(dims);
  review["summary"] = textField(r, "summary");
  review["highlights"] = texts(r, "highlights");
  review["improvements"] = texts(r, "improvements");
  Json out = Json::object();
  auto score = field(m, "score");
  if (score.is_null()) score = field(r, "score");
  int s = scoreOf(score);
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
