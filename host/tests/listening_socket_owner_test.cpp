// Who listens on the service's port: the kernel's socket table, read as the window reads it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "listening_socket_owner.hpp"

namespace lumora::host {
namespace {

// Rows follow the kernel's TCP table. Local addresses are hex IP:port, so 223D is port 8765 and
// 1F90 is port 8080. State 0A is listen and 01 is established. The uid column gives the owner.
constexpr std::string_view kTable =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:223D 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 11 1 0\n"
    "   1: 0100007F:223D 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1001        0 12 1 0\n"
    "   2: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 13 1 0\n"
    "   3: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1002        0 14 1 0\n";

// With self 1000, the only listener on 8765 belongs to self. Port 8080 has listeners with uid 0
// and 1002, and with self 0 the foreign 1002 wins. Port 9999 has no row.
TEST(ListeningSocketOwner, ReadsTheListenerOfThePortAndPrefersAForeignOne) {
  struct Case {
    std::uint16_t port;
    uid_t self;
    std::optional<uid_t> owner;
  };
  for (const Case& c :
       {Case{8765, 1000, 1000},                    // an established connection on the port is not a listener
        Case{8765, 0, 1000}, Case{8080, 0, 1002},  // a second listener cannot hide behind the user's own
        Case{9999, 0, std::nullopt}}) {
    EXPECT_EQ(listener_uid_in(kTable, c.port, c.self), c.owner) << c.port;
  }
  EXPECT_EQ(listener_uid_in("", 8765, 0), std::nullopt);
  // Empty or malformed tables yield no owner rather than a parse error.
  EXPECT_EQ(listener_uid_in("header only\n   0: garbage\n", 8765, 0), std::nullopt);
}

// A loopback listener on a free port, made by the calling process; 0 when none could be made.
int listen_on_free_port(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Port stays zero, so the kernel picks a free port, which getsockname then reads back.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

TEST(ListeningSocketOwner, TellsTheUsersOwnListenerFromAnotherUsers) {
  int port = 0;
  const int own = listen_on_free_port(port);
  ASSERT_GE(own, 0);
  // A listener made by this process is owned by the effective uid. Once it is closed, the port has
  // no listener.
  EXPECT_EQ(listening_socket_owner(static_cast<std::uint16_t>(port)), ::geteuid());
  ::close(own);
  EXPECT_EQ(listening_socket_owner(static_cast<std::uint16_t>(port)), std::nullopt);

  if (::geteuid() != 0) GTEST_SKIP() << "becoming another user needs root";
  // The child writes its port only after listen succeeds, so the parent reads a port that is
  // already being listened on.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    int child_port = 0;
    // The group is set before the user, because once the uid is dropped, setgid would no longer be
    // allowed.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    const int fd = listen_on_free_port(child_port);
    if (fd < 0) ::_exit(1);
    // pause keeps the child, and so its listener, alive until the parent kills it.
    if (::write(ready[1], &child_port, sizeof child_port) != sizeof child_port) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  int foreign_port = 0;
  // The parent has closed its copy of the write end. If the child exits before writing, this read
  // returns 0 and the assertion fails instead of blocking forever.
  ASSERT_EQ(::read(ready[0], &foreign_port, sizeof foreign_port), static_cast<ssize_t>(sizeof foreign_port));
  EXPECT_EQ(listening_socket_owner(static_cast<std::uint16_t>(foreign_port)), uid_t{65534});
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
}

}  // namespace
}  // namespace lumora::host
