#include "resume_text.hpp"

namespace lumora {

// Text extraction belongs to the AI engine; until it is linked the record stays "uploaded".
void on_resume_stored(AppContext&, std::int64_t, const std::filesystem::path&, std::string_view) {}

}  // namespace lumora
