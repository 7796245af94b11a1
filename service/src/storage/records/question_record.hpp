#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/database.hpp"
#include "storage/records/stored_json.hpp"

namespace lumora {

// The kinds a question can be filed under, whether written by hand or generated.
inline bool is_question_category(const std::string& c) {
  return c == "predicted" || c == "frequent" || c == "professional";
}

struct QuestionDraft {
  std::optional<std::int64_t> job_id;
  std::string category = "predicted";
  std::int64_t importance = 1;
  std::string content;
  std::string answer_guide;
  std::string source = "manual";  // manual or ai
};

std::optional<Json> find_question(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id);
Json list_questions(const Database::Lease& db, std::int64_t user_id);
// The texts of the questions already filed under a job (generation skips them).
std::vector<std::string> question_texts_of_job(const Database::Lease& db, std::int64_t user_id, std::int64_t job_id);

// Files a question; nothing when its job (if any) is not the user's or is gone.
std::optional<Json> create_question(const Database::Lease& db, std::int64_t user_id, const QuestionDraft& draft,
                                    std::int64_t now);
// Files generated questions and the tokens they cost in one transaction; gives the stored
// questions, or an empty list when the job went away meanwhile.
Json create_generated_questions(const Database::Lease& db, std::int64_t user_id,
                                const std::vector<QuestionDraft>& drafts, std::string_view usage_source,
                                std::int64_t tokens, std::int64_t now);

// Each gives the changed question, or nothing when it is gone.
std::optional<Json> set_question_importance(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id,
                                            std::int64_t importance, std::int64_t now);
std::optional<Json> toggle_question_favorite(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id,
                                             std::int64_t now);
std::optional<Json> record_question_practice(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id,
                                             const std::string& answer, std::int64_t now);

}  // namespace lumora
