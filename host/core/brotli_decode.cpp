#include "brotli_decode.hpp"

#include <brotli/decode.h>

namespace lumora::host {

std::expected<std::vector<std::uint8_t>, std::string> brotli_decode(std::span<const std::uint8_t> stream,
                                                                    std::size_t decoded_size) {
  // One byte of headroom tells a stream that decodes to more than expected from an exact fit.
  std::vector<std::uint8_t> out(decoded_size + 1);
  std::size_t size = out.size();
  if (BrotliDecoderDecompress(stream.size(), stream.data(), &size, out.data()) != BROTLI_DECODER_RESULT_SUCCESS) {
    return std::unexpected("corrupt Brotli stream");
  }
  if (size != decoded_size) return std::unexpected("decoded size differs from the stored size");
  out.resize(size);
  return out;
}

}  // namespace lumora::host
