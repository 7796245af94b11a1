#pragma once
// The review of a finished interview, computed from its transcript.
#include "ai/json.hpp"

namespace lumora::ai::offline {

// {score, review: {dimensions (five), summary, highlights, improvements, uncovered_points,
//  answer_feedback: [{index, question, quote, score, strength, fix}],
//  stronger_answer: {index, question, original, improved}}}. Only real answers are judged
// (questions back, refusals and closing talk are counted apart); each dimension's comment quotes
// what the candidate said; coverage is the interviewer's. `stronger_answer` is the weakest answer
// rewritten from its own clauses, with brackets where a fact is missing; absent with no answer.
Json review_by_rules(const Json& job, const Json& transcript, int duration_seconds);

// How a spoken run was delivered, from the transcript alone: each user entry's text and the
// `elapsed_seconds` of the run's counter when it was sent. {chars_per_minute, filler_count,
// fillers: [{word, count}], short_answers, long_answers, answers: [{index, characters, seconds,
// chars_per_minute, fillers, length}], tips}. Null when there is no spoken answer to measure.
Json measure_delivery(const Json& transcript);

}  // namespace lumora::ai::offline
