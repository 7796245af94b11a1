#pragma once
// A bare HTTP exchange on loopback, for requests an ordinary client would not send (no length,
// chunked, encoded, a foreign Host).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace lumora::testing {

struct RawAnswer {
  int status = 0;  // 0: no answer before the deadline
  std::string text;
};

// Sends `request` as is and reads until the connection closes, a whole answer with
// Content-Length has arrived, or `deadline` passes.
inline RawAnswer raw_exchange(int port, const std::string& request,
                              std::chrono::milliseconds deadline = std::chrono::milliseconds(3000)) {
  RawAnswer a;
  const auto start = std::chrono::steady_clock::now();
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return a;
  }
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  char buf[4096];
  for (;;) {
    const auto left =
        deadline - std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    const auto n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    a.text.append(buf, static_cast<std::size_t>(n));
    const auto head_end = a.text.find("\r\n\r\n");
    if (head_end == std::string::npos) continue;
    const auto cl = a.text.find("Content-Length: ");
    if (cl != std::string::npos && cl < head_end) {
      const auto length = std::stoul(a.text.substr(cl + 16));
      if (a.text.size() >= head_end + 4 + length) break;
    }
  }
  ::close(fd);
  if (a.text.rfind("HTTP/1.1 ", 0) == 0) a.status = std::stoi(a.text.substr(9, 3));
  return a;
}

}  // namespace lumora::testing
