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
  const auto tokens = text::estimateTokens(input) + text::estimateTokens(dumpJson(data));
  return AiReply{std::move(data), tokens};
}

}  // namespace

AiResult OfflineEngine::recognizeJd(std::string_view jd_text) const {
  return estimated(offline::structureJd(jd_text), jd_text);
}

AiResult OfflineEngine::smartAnswer(const Json& job, const Json& resume, std::string_view question,
                                    const Json& history) const {
  return estimated(offline::smartAnswerByRules(job, resume, question, history),
                   std::string(question) + dumpJson(history) + textAt(job, "jd_text"));
}

AiResult OfflineEngine::smartFill(std::string_view resume_text) const {
  return estimated(offline::fillProfileFromText(resume_text), resume_text);
}

AiResult OfflineEngine::analyzeResume(std::string_view resume_text) const {
  // The same shape check as a provider's answer: a rule that leaves a member out fails loudly.
  return shape::checked(estimated(offline::analyzeResumeByRules(resume_text), resume_text), shape::resumeReportProblem,
                        shape::resumeReport);
}

AiResult OfflineEngine::optimizeProfile(const Json& profile) const {
  return estimated(offline::rewriteProfileSections(profile), dumpJson(profile));
}

AiResult OfflineEngine::matchJob(const Json& job, const Json& resume) const {
  return shape::checked(
      estimated(offline::matchByRules(job, resume), dumpJson(job) + dumpJson(resume.value("parsed_data", Json()))),
      shape::matchProblem, shape::match);
}

AiResult OfflineEngine::generateQuestions(const QuestionRequest& request) const {
  return estimated(offline::questionsFromTemplates(request), textAt(request.job, "jd_text"));
}

AiResult OfflineEngine::answerQuestion(const Json& question, const Json& job, const Json& resume) const {
  return estimated(offline::modelAnswer(question, job, resume), textAt(question, "content") + textAt(job, "jd_text"));
}

AiResult OfflineEngine::analyzeAnswer(const Json& question, const Json& job, const Json& resume,
                                      std::string_view answer) const {
  return estimated(offline::analyzeAnswerByRules(question, job, answer, resume),
                   std::string(answer) + textAt(question, "content"));
}

AiResult OfflineEngine::interviewerTurn(const InterviewTurnInput& input) const {
  return estimated(offline::nextInterviewerTurn(input), dumpJson(input.transcript));
}

AiResult OfflineEngine::reviewInterview(const Json& job, const Json& transcript, int duration_seconds) const {
  return estimated(offline::reviewByRules(job, transcript, duration_seconds), dumpJson(transcript));
}

AiResult OfflineEngine::transcribe(std::string_view wav_bytes) const {
  // There is no offline Mandarin recogniser; never make a transcript up.
  if (!config_.speech_recognition.configured())
    return aiFailure(AiError::Kind::NotConfigured, kSpeechRecognitionNotConfigured);
  return transcribeWithProvider(config_.speech_recognition, config_, wav_bytes);
}

}  // namespace lumora::ai
