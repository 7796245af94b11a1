#pragma once

#include <jsc/jsc.h>

#include <cstddef>
#include <expected>
#include <string>

#include "unique_fd.hpp"

namespace lumora::host {

// A command's bytes as the host sent them: its sealed memfd, held in this web process until the
// page takes them.
class ResultFile {
 public:
  // Takes over `fd`; refuses a file that is not sealed against shrinking and writing.
  static std::expected<ResultFile, std::string> adopt(UniqueFd fd);

  std::size_t size() const { return size_; }
  // A new ArrayBuffer of `context` holding the bytes (a new reference). They are read straight
  // into memory the page's heap allocated: JavaScriptCore here refuses buffers over memory of
  // its own (the web process forbids leaving its caged heap), so mapping the file in place is
  // not possible.
  std::expected<JSCValue*, std::string> into_array_buffer(JSCContext* context) const;

 private:
  ResultFile(UniqueFd fd, std::size_t size) : fd_(std::move(fd)), size_(size) {}

  UniqueFd fd_;
  std::size_t size_ = 0;
};

}  // namespace lumora::host
