#pragma once
// Interview questions from templates by category, filled with the job's
// skills, duties and requirements.
#include "ai/ai_engine.hpp"

namespace lumora::ai::offline {

// {questions: [{content, answer_guide, importance}]}; questions already in the
// bank are skipped, so fewer than `count` may come back.
Json questionsFromTemplates(const QuestionRequest& request);

}  // namespace lumora::ai::offline
