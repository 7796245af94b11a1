/*
 * Tests storage_paths, which builds the data and cache folders for an application id from the XDG
 * data and cache variables, falling back to the home folder, and gives nothing when it has no
 * absolute base.
 */
#include <gtest/gtest.h>

#include "storage_paths.hpp"

namespace lumora::host {
namespace {

constexpr const char* kId = "com.kavel.interviewassistant.desktop";

TEST(StoragePaths, FollowsTheXdgBaseDirectories) {
  // The arguments are the id, the data variable, the cache variable and the home folder, in that
  // order.
  const auto set = storage_paths(kId, "/data", "/cache", "/home/u");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->data, "/data/com.kavel.interviewassistant.desktop");
  EXPECT_EQ(set->cache, "/cache/com.kavel.interviewassistant.desktop");

  // Unset, empty or relative variables fall back to the home folder.
  for (auto xdg : {std::optional<std::string_view>{}, std::optional<std::string_view>{""},
                   std::optional<std::string_view>{"relative/dir"}}) {
    const auto fallback = storage_paths(kId, xdg, xdg, "/home/u");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->data, "/home/u/.local/share/com.kavel.interviewassistant.desktop");
    EXPECT_EQ(fallback->cache, "/home/u/.cache/com.kavel.interviewassistant.desktop");
  }
  // With no variables and no home there is no base at all, so no set comes back.
  EXPECT_FALSE(storage_paths(kId, std::nullopt, std::nullopt, std::nullopt));
  // The cache folder needs a fallback here and the home folder is relative, so the whole set fails
  // even though the data variable is usable.
  EXPECT_FALSE(storage_paths(kId, "/data", std::nullopt, "relative"));
}

}  // namespace
}  // namespace lumora::host
