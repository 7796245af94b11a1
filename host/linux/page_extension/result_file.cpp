#include "result_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "gobject_ptr.hpp"
#include "sealed_memfd.hpp"

namespace lumora::host {

namespace {

// Fresh pages faulted in one at a time while the kernel copies into them cost far more than
// the copy itself (about 85 ms for 20 MB on our machines, against 12 ms with the pages made
// present first in one call). Best effort: kernels before 5.14 refuse the advice.
void make_pages_present(void* data, std::size_t size) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

}  // namespace

std::expected<ResultFile, std::string> ResultFile::adopt(UniqueFd fd) {
  // Only a file nobody can shrink or rewrite has the size and the bytes it shows now when the
  // page takes it later.
  constexpr int kRequiredSeals = F_SEAL_SHRINK | F_SEAL_WRITE;
  const int seals = fcntl(fd.get(), F_GET_SEALS);
  if (seals < 0 || (seals & kRequiredSeals) != kRequiredSeals) return std::unexpected("the result file is not sealed");
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) return std::unexpected(std::string("fstat: ") + std::strerror(errno));
  return ResultFile(std::move(fd), static_cast<std::size_t>(info.st_size));
}

std::expected<JSCValue*, std::string> ResultFile::into_array_buffer(JSCContext* context) const {
  // Made natively: the page may have replaced the ArrayBuffer constructor by now.
  GObjectPtr<JSCValue> array = adopt_ref(jsc_value_new_typed_array(context, JSC_TYPED_ARRAY_UINT8, size_));
  if (!array) return std::unexpected("cannot allocate the result");
  gsize length = 0;
  auto* data = static_cast<char*>(jsc_value_typed_array_get_data(array.get(), &length));
  if (length != size_) return std::unexpected("cannot read the result");
  make_pages_present(data, size_);
  if (!read_whole_file(fd_.get(), data, size_)) return std::unexpected("cannot read the result");
  return jsc_value_typed_array_get_buffer(array.get());
}

}  // namespace lumora::host
