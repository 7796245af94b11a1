#include <gtest/gtest.h>

#include <set>
#include <string>

#include "web_extension_directory.hpp"

namespace lumora::host {
namespace {

TEST(WebExtensionDirectory, PrefersTheBuildTreeThenTheInstallationAndNothingElse) {
  struct Case {
    const char* executable;
    std::set<std::string> directories;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      // A build tree: the module lands beside the executables.
      {"/work/build/host/lumora", {"/work/build/host/web-extensions"}, "/work/build/host/web-extensions"},
      // An installation under /usr.
      {"/usr/bin/lumora", {"/usr/lib/lumora/web-extensions"}, "/usr/lib/lumora/web-extensions"},
      // Both exist: the one beside the executable wins.
      {"/opt/x/bin/lumora",
       {"/opt/x/bin/web-extensions", "/opt/x/lib/lumora/web-extensions"},
       "/opt/x/bin/web-extensions"},
      // Neither exists: the host runs without it.
      {"/usr/bin/lumora", {"/usr/lib/web-extensions", "/tmp/web-extensions"}, std::nullopt},
      // Nothing is read relative to the working directory.
      {"lumora", {"web-extensions", "../lib/lumora/web-extensions"}, std::nullopt},
      {"", {"web-extensions"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto found = web_extension_directory(c.executable, [&](const std::filesystem::path& candidate) {
      return c.directories.contains(candidate.string());
    });
    EXPECT_EQ(found ? std::optional<std::string>(found->string()) : std::nullopt, c.expected) << c.executable;
  }
}

}  // namespace
}  // namespace lumora::host
