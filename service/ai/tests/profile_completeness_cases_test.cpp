#include <gtest/gtest.h>

#include <string>

#include "ai/offline/profile_modules.hpp"
#include "contract_cases.hpp"

namespace lumora::ai::offline {
namespace {

// The editor shows the percentage from the same table.
TEST(ProfileCompletenessCases, TheReaderCountsAsTheEditor) {
  for (const auto& c : contract::case_table("profile_completeness")) {
    SCOPED_TRACE(c.at("case").get<std::string>());
    EXPECT_EQ(profile_completeness(c.at("profile")), c.at("percent").get<int>());
  }
}

}  // namespace
}  // namespace lumora::ai::offline
