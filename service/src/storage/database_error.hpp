#pragma once
#include <stdexcept>

namespace lumora {

// A failure of the storage itself (disk full, corrupt file, lost database server); the HTTP
// layer answers 500 for it.
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace lumora
