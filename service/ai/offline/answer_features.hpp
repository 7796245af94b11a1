#pragma once
// Measurable features of a spoken or written answer, and the score built from
// them: length, STAR structure markers, enumeration, numbers and keyword
// coverage. Scores rise when an answer gains structure, results or keywords.
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::offline {

enum class StarPart { Situation, Task, Action, Result };

struct AnswerFeatures {
    std::size_t length = 0;  // Chinese characters plus ASCII words
    int star_parts = 0;      // 0 to 4
    bool has_situation = false, has_task = false, has_action = false, has_result = false;
    bool enumerated = false;
    int quantified = 0;  // numbers written in the answer
    std::vector<std::string> covered;
    std::vector<std::string> missing;
};

AnswerFeatures measureAnswer(std::string_view answer, const std::vector<std::string>& keywords);

// 0 to 100.
int answerScore(const AnswerFeatures& features, bool has_keywords);

// The STAR part a sentence most likely belongs to.
StarPart starPartOf(std::string_view sentence);

}  // namespace lumora::ai::offline
