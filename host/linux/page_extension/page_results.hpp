#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "result_file.hpp"

namespace lumora::host {

// The results the host sent to one page and its current document has not taken yet, by
// one-time ticket. Used on the web process's main thread only.
class PageResults {
 public:
  void keep(std::string ticket, ResultFile result) { waiting_.insert_or_assign(std::move(ticket), std::move(result)); }

  std::optional<ResultFile> take(std::string_view ticket) {
    const auto found = waiting_.find(ticket);
    if (found == waiting_.end()) return std::nullopt;
    ResultFile result = std::move(found->second);
    waiting_.erase(found);
    return result;
  }

  // A new document came: nothing left can be claimed any more.
  void clear() { waiting_.clear(); }

 private:
  std::map<std::string, ResultFile, std::less<>> waiting_;
};

}  // namespace lumora::host
