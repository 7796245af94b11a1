#pragma once
// Everything the offline engine writes says where it comes from, so nobody
// mistakes a rule-based result for a model's judgement.
namespace lumora::ai::offline {

inline constexpr const char* kOfflineTag = "（离线评估）";
inline constexpr const char* kOfflinePrefix = "离线评估：";

}  // namespace lumora::ai::offline
