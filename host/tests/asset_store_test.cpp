/*
 * Checks AssetStore against the embedded fixture build and against small hand-built tables.
 * Requests resolve to stored files, with index.html as the fallback for unknown paths, and files
 * with identical bytes share one stored blob. When there is no entry document, the brotli stream
 * is corrupt or the decoded size is wrong, the answer is a 500 in plain text rather than a partial
 * body.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "asset_store.hpp"

namespace lumora::host {
namespace {

// Reads the fixture in binary mode so bodies compare byte for byte. A file that cannot be opened
// reads as an empty string.
std::string fixture(const std::string& relative) {
  std::ifstream in(std::filesystem::path(LUMORA_FIXTURE_DIST) / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string body(const AssetResponse& response) { return {response.body.begin(), response.body.end()}; }

// All of these expect 200. A path that names nothing stored, including a missing hashed asset,
// still gets index.html. The leading slash is optional.
TEST(AssetStore, ResolvesRequestPathsLikeTheEntryDocumentFallback) {
  const AssetStore store(embedded_assets());
  struct Case {
    const char* request;
    const char* file;
    const char* type;
  };
  // "/guide" resolves to guide/index.html, while "/jobs/42/detail" falls back to the root entry.
  // "/logo.png" and "/app-icon.png" both serve the bytes of assets/logo-Fx3.png.
  const Case cases[] = {
      {"/", "index.html", "text/html"},
      {"", "index.html", "text/html"},
      {"index.html", "index.html", "text/html"},
      {"/assets/app-Fx1.js", "assets/app-Fx1.js", "text/javascript"},
      {"/assets/worker-Fx2.mjs", "assets/worker-Fx2.mjs", "text/javascript"},
      {"/guide", "guide/index.html", "text/html"},
      {"/jobs/42/detail", "index.html", "text/html"},
      {"/assets/missing-ABC.js", "index.html", "text/html"},
      {"/logo.png", "assets/logo-Fx3.png", "image/png"},
      {"/app-icon.png", "assets/logo-Fx3.png", "image/png"},
      {"/assets/logo-Fx3.png", "assets/logo-Fx3.png", "image/png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const AssetResponse response = store.serve(c.request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.content_type, c.type);
    EXPECT_EQ(body(response), fixture(c.file));
  }
}

TEST(AssetStore, KeepsOneBlobForIdenticalFiles) {
  const AssetStore store(embedded_assets());
  const StoredAsset* logo = store.find("/assets/logo-Fx3.png");
  ASSERT_NE(logo, nullptr);
  for (const char* alias : {"/logo.png", "/app-icon.png"}) {
    const StoredAsset* other = store.find(alias);
    ASSERT_NE(other, nullptr) << alias;
    // Comparing data pointers rather than contents proves the three paths share one blob, not just
    // equal bytes.
    EXPECT_EQ(other->blob.data(), logo->blob.data()) << alias;
  }
  EXPECT_EQ(store.find("/assets/app-Fx1.js")->blob.data() == logo->blob.data(), false);
}

TEST(AssetStore, AnswersFiveHundredWhenNothingOrOnlyGarbageIsStored) {
  std::string html = "<!doctype html><title>x</title>";
  std::vector<std::uint8_t> good(BrotliEncoderMaxCompressedSize(html.size()));
  std::size_t size = good.size();
  // Quality 11 and window 22 are the brotli quality and lgwin parameters. On entry, size holds the
  // buffer capacity; on return it holds the compressed length, which the resize keeps.
  ASSERT_TRUE(BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, html.size(),
                                    reinterpret_cast<const std::uint8_t*>(html.data()), &size, good.data()));
  good.resize(size);
  std::vector<std::uint8_t> corrupt = good;
  // Flipping a middle byte and dropping the last byte together make the stream fail to decode.
  corrupt[corrupt.size() / 2] ^= 0xff;
  corrupt.resize(corrupt.size() - 1);

  // The table holds no /index.html, so the fallback has nothing to serve. The error body names the
  // requested path.
  const StoredAsset without_entry[] = {{"/app.js", {good.data(), good.size()}, html.size()}};
  const AssetResponse missing = AssetStore(without_entry).serve("/nothing-here");
  EXPECT_EQ(missing.status, 500);
  EXPECT_EQ(missing.content_type, "text/plain");
  EXPECT_EQ(body(missing), "asset not found: /nothing-here");

  const StoredAsset broken[] = {{"/index.html", {corrupt.data(), corrupt.size()}, html.size()}};
  EXPECT_EQ(AssetStore(broken).serve("/").status, 500);

  // A stream that decodes to another size than the table says is refused as well.
  const StoredAsset wrong_size[] = {{"/index.html", {good.data(), good.size()}, html.size() - 1}};
  EXPECT_EQ(AssetStore(wrong_size).serve("/").status, 500);

  const StoredAsset fine[] = {{"/index.html", {good.data(), good.size()}, html.size()}};
  EXPECT_EQ(body(AssetStore(fine).serve("/")), html);
}

}  // namespace
}  // namespace lumora::host
