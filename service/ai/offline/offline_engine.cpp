/*
 * Implements each AiEngine call offline by passing its inputs to the matching rule function and
 * wrapping the result with an estimated token count. The estimate counts a per-call choice of
 * input text, such as the JD text, the dumped transcript or the question, plus the serialised
 * result. Resume analysis and job matching also go through the shape checks used for provider
 * replies. Transcription is the one call that leaves the rules: it needs a configured
 * speech-recognition provider and otherwise fails as not configured.
 */
#include "ai/offline/offline_engine.hpp"

#include "ai/offline/answer_analysis.hpp"
#include "ai/offline/interview_review.hpp"
#include "ai/offline/interviewer_script.hpp"
#include "ai/offline/jd_structure.hpp"
#include "ai/offline/match_analysis.hpp"
#include "ai/offline/model_answer.hpp"
#include "ai/offline/profile_rewrite.hpp"
#include "ai/offline/question_templates.hpp"
#include "ai/offline/resume_analysis.hpp"
#include "ai/offline/resume_fill.hpp"
#include "ai/offline/smart_answer.hpp"
#include "ai/openai/openai_engine.hpp"
#include "ai/openai/output_shapes.hpp"
#include "ai/text/token_estimate.hpp"

namespace lumora::ai {
namespace {

// What a provider would have been sent and would have written, in its unit.
AiReply estimated(Json data, std::string_view input) {
  // The count is the sum of both sides: the estimate for the input text plus the estimate for the
  // result dumped as JSON. So a longer result costs more for the same input.
  const auto tokens = text::estimate_tokens(input) + text::estimate_tokens(dump_json(data));
  return AiReply{std::move(data), tokens};
}

}  // namespace

AiResult OfflineEngine::recognize_jd(std::string_view jd_text) const {
  return estimated(offline::structure_jd(jd_text), jd_text);
}

AiResult OfflineEngine::smart_answer(const Json& job, const Json& resume, std::string_view question,
                                     const Json& history) const {
  // The estimated input joins the question, the dumped history and the job's jd_text. The resume
  // is passed to the rules but not counted.
  return estimated(offline::smart_answer_by_rules(job, resume, question, history),
                   std::string(question) + dump_json(history) + text_at(job, "jd_text"));
}

AiResult OfflineEngine::smart_fill(std::string_view resume_text) const {
  return estimated(offline::fill_profile_from_text(resume_text), resume_text);
}

AiResult OfflineEngine::analyze_resume(std::string_view resume_text) const {
  // The same shape check as a provider's answer: a rule that leaves a member out fails loudly.
  return shape::checked(estimated(offline::analyze_resume_by_rules(resume_text), resume_text),
                        shape::resume_report_problem, shape::resume_report);
}

AiResult OfflineEngine::optimize_profile(const Json& profile) const {
  return estimated(offline::rewrite_profile_sections(profile), dump_json(profile));
}

AiResult OfflineEngine::match_job(const Json& job, const Json& resume) const {
  // Only the resume's parsed_data is counted as input, not the whole record. When parsed_data is
  // absent, an empty Json is dumped in its place.
  return shape::checked(
      estimated(offline::match_by_rules(job, resume), dump_json(job) + dump_json(resume.value("parsed_data", Json()))),
      shape::match_problem, shape::match);
}

AiResult OfflineEngine::generate_questions(const QuestionRequest& request) const {
  // Only the job's jd_text counts here. The request's resume and existing questions are left out
  // of the estimate.
  return estimated(offline::questions_from_templates(request), text_at(request.job, "jd_text"));
}

AiResult OfflineEngine::answer_question(const Json& question, const Json& job, const Json& resume) const {
  return estimated(offline::model_answer(question, job, resume),
                   text_at(question, "content") + text_at(job, "jd_text"));
}

AiResult OfflineEngine::analyze_answer(const Json& question, const Json& job, const Json& resume,
                                       std::string_view answer) const {
  // The rule function takes its arguments in a different order from this method: question, job,
  // answer, then resume.
  return estimated(offline::analyze_answer_by_rules(question, job, answer, resume),
                   std::string(answer) + text_at(question, "content"));
}

AiResult OfflineEngine::interviewer_turn(const InterviewTurnInput& input) const {
  return estimated(offline::next_interviewer_turn(input), dump_json(input.transcript));
}

AiResult OfflineEngine::review_interview(const Json& job, const Json& transcript, int duration_seconds) const {
  return estimated(offline::review_by_rules(job, transcript, duration_seconds), dump_json(transcript));
}

AiResult OfflineEngine::transcribe(std::string_view wav_bytes) const {
  // There is no offline Mandarin recogniser; never make a transcript up.
  if (!config_.speech_recognition.configured())
    return ai_failure(AiError::Kind::not_configured, kSpeechRecognitionNotConfigured);
  return transcribe_with_provider(config_.speech_recognition, config_, wav_bytes);
}

}  // namespace lumora::ai
