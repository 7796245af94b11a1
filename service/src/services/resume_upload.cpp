/*
 * Checks an uploaded resume, writes its bytes to media storage, then records it in the database in
 * place of the user's earlier files. The file is stored first and removed again if the database
 * step throws. Files the new record replaced are removed only after that step succeeded. Text
 * reading is then started through on_resume_stored, and the record is read back for the reply.
 */
#include "services/resume_upload.hpp"

#include "ai/engine_factory.hpp"
#include "platform/ascii_lower.hpp"
#include "services/resume_file_rules.hpp"
#include "services/resume_text.hpp"
#include "storage/records/resume_record.hpp"

namespace lumora {

namespace {

std::string file_type_of(const ResumeUpload& upload) {
  // An empty client type falls back to the extension of the name.
  return upload.file_type.empty() ? file_extension(upload.name) : upload.file_type;
}

// The lower-case extension of an acceptable file.
std::expected<std::string, ApiError> check_upload(const ResumeUpload& upload) {
  auto ext = check_resume_file(upload.name, upload.content);
  if (!ext) {
    // Only oversize content gives 413 with the too_large code; every other refusal from
    // check_resume_file is a 400.
    int status = upload.content.size() > kResumeMaxBytes ? 413 : 400;
    return std::unexpected(
        ApiError{status, status == 413 ? codes::too_large : codes::bad_request, ext.error(), {{"file", ext.error()}}});
  }
  // Refused before storing: a picture this large would only fail (or exhaust memory) later.
  if (*ext != "pdf" && ai::picture_too_large(upload.content))
    return std::unexpected(ApiError::field("file", "图片尺寸过大，请上传 4000 万像素以内的图片"));
  // Compared after lower-casing, so a client type "PDF" matches the extension "pdf".
  if (ascii_lower(file_type_of(upload)) != *ext)
    return std::unexpected(ApiError::field("file_type", "文件类型与文件名不一致"));
  return std::move(*ext);
}

}  // namespace

std::expected<Json, ApiError> store_resume_upload(AppContext& ctx, std::int64_t user, const ResumeUpload& upload) {
  auto ext = check_upload(upload);
  if (!ext) return std::unexpected(ext.error());
  const std::string file_type = file_type_of(upload);
  auto stored = ctx.media.store_resume(upload.content, *ext);
  if (!stored) return std::unexpected(ApiError::internal(stored.error()));

  StoredUpload saved;
  try {
    saved = store_uploaded_resume(ctx.db->connection(), user, upload.name, file_type, *stored, ctx.now());
  } catch (...) {
    ctx.media.remove_resume(*stored);
    // Rethrown so the caller still sees the database failure once the orphaned file is gone.
    throw;
  }
  for (const auto& old : saved.replaced_files) ctx.media.remove_resume(old);

  on_resume_stored(ctx, {user, saved.resume_id, *stored}, *ctx.media.resume_path(*stored), file_type);
  auto record = find_resume(ctx.db->connection(), user, saved.resume_id);
  // Replaced by a newer upload meanwhile.
  if (!record) return std::unexpected(ApiError::not_found("简历不存在"));
  return *record;
}

}  // namespace lumora
