/*
 * Tests two host pieces. One is the content security policy taken from the embedded build assets,
 * with the transfer server's origin added to connect-src. The other is TransferStash, which stores
 * byte buffers under tickets and hands each one out once.
 */
#include <gtest/gtest.h>

#include "content_policy.hpp"
#include "transfer_stash.hpp"

namespace lumora::host {
namespace {

TEST(ContentPolicy, ComesFromTheBuildAsOneHeaderLine) {
  const AssetStore store(embedded_assets());
  EXPECT_EQ(content_policy_of(store), "default-src 'self'; script-src 'self'; img-src 'self' data:");
  // A store with no assets gives kFallbackContentPolicy rather than an empty policy.
  const AssetStore empty({});
  EXPECT_EQ(content_policy_of(empty), kFallbackContentPolicy);
}

TEST(ContentPolicy, AddsTheTransferServerToTheConnectSources) {
  EXPECT_EQ(
      with_connect_source("default-src 'self'; connect-src 'self' blob:; img-src 'self'", "http://127.0.0.1:4100"),
      "default-src 'self'; connect-src 'self' blob: http://127.0.0.1:4100; img-src 'self'");
  EXPECT_EQ(with_connect_source("img-src 'self'; connect-src 'self'", "http://127.0.0.1:1"),
            "img-src 'self'; connect-src 'self' http://127.0.0.1:1");
  // With no connect-src directive, one is appended that starts with 'self', so the page keeps its
  // own origin.
  EXPECT_EQ(with_connect_source("default-src 'self'", "http://127.0.0.1:1"),
            "default-src 'self'; connect-src 'self' http://127.0.0.1:1");
  // An empty source leaves the policy unchanged.
  EXPECT_EQ(with_connect_source("default-src 'self'", ""), "default-src 'self'");
}

TEST(TransferStash, AnswersEachTicketOnceAndForgetsEverythingWithThePage) {
  TransferStash stash;
  stash.put("t1", {1, 2, 3});
  // An empty buffer is still stored under its ticket.
  stash.put("t2", {});
  EXPECT_FALSE(stash.take("t3"));
  EXPECT_EQ(stash.take("t1"), (std::vector<std::uint8_t>{1, 2, 3}));
  // take removes the entry, so a second take of the same ticket finds nothing.
  EXPECT_FALSE(stash.take("t1"));
  stash.clear();
  // clear drops every remaining entry, including the empty one.
  EXPECT_FALSE(stash.take("t2"));
}

}  // namespace
}  // namespace lumora::host
