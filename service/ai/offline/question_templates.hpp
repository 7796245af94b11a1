#pragma once
// Interview questions by category, written for one job: 预测题 from its duties
// (and the resume's experiences), 高频题 the common behavioural ones phrased for
// the role, 专业题 on its skills and requirements. Each comes with an answer guide.
// Several phrasings per duty and skill are laid out in rounds, so a repeated
// generation for the same job moves on to questions not yet in the bank.
#include "ai/ai_engine.hpp"

namespace lumora::ai::offline {

// {questions: [{content, answer_guide, importance}]}; questions already in the
// bank are skipped, so fewer than `count` (or none) may come back.
Json questions_from_templates(const QuestionRequest& request);

}  // namespace lumora::ai::offline
