#include "interview_review.hpp"

namespace lumora {

// Reviews are written by the AI engine; without it the interview stays "reviewing".
void on_interview_finished(AppContext&, std::int64_t, std::int64_t) {}

}  // namespace lumora
