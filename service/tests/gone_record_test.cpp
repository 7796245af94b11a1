// A record removed between a route's check and its write (another window, another request)
// gives "nothing" from every write that reads its record back, so the route answers 404.
#include "storage/records/interview_record.hpp"
#include "storage/records/job_record.hpp"
#include "storage/records/question_record.hpp"
#include "storage/records/resume_record.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

TEST(GoneRecords, WritesOnARemovedRecordGiveNothing) {
  TestService s;
  auto token = s.sign_in("13800000021");
  // The user id behind the token, which the storage functions called directly below need.
  const auto user = *s.ctx().tokens.verify(token, s.now());
  // A direct connection lets the test create records and then delete them without going through
  // the routes.
  auto db = s.ctx().db->connection();
  const auto now = s.now();

  JobFields fields;
  fields.title = "数据分析师";
  fields.jd_text = "负责经营分析";
  // Each create returns the stored record as JSON; its id is read back for the writes below.
  auto job = create_job(db, *s.ctx().lists, user, fields, now);
  ASSERT_TRUE(job);
  const auto job_id = (*job)["id"].get<std::int64_t>();
  QuestionDraft draft;
  draft.content = "介绍一个项目";
  auto question = create_question(db, user, draft, now);
  ASSERT_TRUE(question);
  const auto question_id = (*question)["id"].get<std::int64_t>();
  auto interview = create_interview(db, user, job_id, "text", now);
  ASSERT_TRUE(interview);
  const auto interview_id = (*interview)["id"].get<std::int64_t>();
  auto resume = save_online_resume(db, user, Json{{"name", "张三"}}, now);
  ASSERT_TRUE(resume);
  const auto resume_id = (*resume)["id"].get<std::int64_t>();

  // What the concurrent delete leaves behind.
  ASSERT_TRUE(remove_job(db, *s.ctx().lists, user, job_id));
  ASSERT_TRUE(remove_interview(db, user, interview_id));
  db.prepare("DELETE FROM questions WHERE id = ?").bind_all(question_id).run();
  db.prepare("DELETE FROM resumes WHERE id = ?").bind_all(resume_id).run();

  // Every write on a removed id gives an empty or false result and touches no row. create_question
  // fails here because draft now points at the removed job.
  EXPECT_FALSE(update_job(db, *s.ctx().lists, user, job_id, fields, now));
  EXPECT_FALSE(remove_job(db, *s.ctx().lists, user, job_id));
  draft.job_id = job_id;
  EXPECT_FALSE(create_question(db, user, draft, now));
  // Batch creation on the removed job returns an empty list.
  EXPECT_TRUE(create_generated_questions(db, user, {draft}, "question_generate", 10, now).empty());
  EXPECT_FALSE(create_interview(db, user, job_id, "text", now));
  EXPECT_FALSE(set_question_importance(db, user, question_id, 2, now));
  EXPECT_FALSE(toggle_question_favorite(db, user, question_id, now));
  EXPECT_FALSE(record_question_practice(db, user, question_id, "回答", now));
  // finish_interview's result carries an empty record member.
  EXPECT_FALSE(finish_interview(db, user, interview_id, Json::array(), 60, now).record);
  EXPECT_FALSE(replace_interview_transcript(db, user, interview_id, Json::array(), Json::array()));
  EXPECT_FALSE(complete_interview_review(db, user, interview_id, 80, Json::object(), "interview_review", 10, now));
  EXPECT_FALSE(update_resume_profile(db, user, resume_id, Json::object(), std::nullopt, now));
  // Nothing was charged for the questions that could not be stored.
  EXPECT_EQ(s.rows_of("ai_usage", user), 0);

  // Through HTTP the same answers are 404s.
  EXPECT_EQ(s.call("PATCH", "jobs/" + std::to_string(job_id) + "/", Json{{"title", "新"}}, token).status, 404);
  // The routes turn those empty results into 404 for each kind of record.
  EXPECT_EQ(s.call("POST", "questions/" + std::to_string(question_id) + "/favorite/", "", token).status, 404);
  EXPECT_EQ(s.call("POST", "interviews/" + std::to_string(interview_id) + "/finish/", "", token).status, 404);
  // Creating a question for the removed job is also a 404, not a field error.
  EXPECT_EQ(s.call("POST", "questions/", Json{{"job", job_id}, {"content", "题目"}}, token).status, 404);
}

}  // namespace
}  // namespace lumora::testing
