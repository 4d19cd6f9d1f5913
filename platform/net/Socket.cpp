/*
 * Wraps IPv4 TCP and UDP sockets in calls that report results instead of throwing. The sockets
 * opened here are non-blocking, so sending and receiving return WouldBlock when the system is not
 * ready, and WaitReadable is the way to wait for input. ConnectTcp does its own waiting, up to the
 * given time. Setup failures come back as an empty Socket, with the reason in the error string
 * where one is taken.
 */
#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::net {

namespace {

// A new socket, non-blocking and closed on exec (children never inherit it).
Socket NewSocket(int type, std::string* error) {
  const int fd = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0 && error) *error = std::string("cannot make a socket: ") + std::strerror(errno);
  return Socket(fd);
}

// Takes dotted IPv4 text or the word localhost. Other names fail, as no name lookup is made.
bool ToAddress(const Endpoint& e, sockaddr_in* out) {
  std::memset(out, 0, sizeof *out);
  out->sin_family = AF_INET;
  out->sin_port = htons(e.port);
  const std::string host = e.host == "localhost" ? "127.0.0.1" : e.host;
  return ::inet_pton(AF_INET, host.c_str(), &out->sin_addr) == 1;
}

Endpoint FromAddress(const sockaddr_in& a) {
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return Endpoint{text, ntohs(a.sin_port)};
}

bool Bind(const Socket& s, uint16_t port, std::string* error) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  // Binds on all of the machine's interfaces, not just loopback.
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(s.Fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return true;
  if (error) *error = "cannot bind port " + std::to_string(port) + ": " + std::strerror(errno);
  return false;
}

void SetOption(const Socket& s, int level, int name) {
  const int one = 1;
  ::setsockopt(s.Fd(), level, name, &one, sizeof one);
}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
  // Without this test a self-move would close the descriptor and lose it.
  if (this != &other) {
    Reset();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void Socket::Reset() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the socket empty, so a second Reset cannot close a number the system has since given to
  // another file.
  fd_ = -1;
}

// Tells which port the system picked after binding port 0; returns 0 for an empty socket or a
// failed query.
uint16_t Socket::LocalPort() const {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return ntohs(a.sin_port);
}

Socket ListenTcp(uint16_t port, std::string* error) {
  Socket s = NewSocket(SOCK_STREAM, error);
  if (!s.Valid()) return s;
  // Lets a restarted server bind its port while old connections still linger in TIME_WAIT.
  SetOption(s, SOL_SOCKET, SO_REUSEADDR);
  if (!Bind(s, port, error)) return Socket();
  if (::listen(s.Fd(), 16) != 0) {
    if (error) *error = std::string("cannot listen: ") + std::strerror(errno);
    return Socket();
  }
  return s;
}

Socket ConnectTcp(const Endpoint& to, uint32_t waitMs, std::string* error) {
  sockaddr_in a;
  if (!ToAddress(to, &a)) {
    if (error) *error = "not an address: " + to.host;
    return Socket();
  }
  Socket s = NewSocket(SOCK_STREAM, error);
  if (!s.Valid()) return s;
  // Turns off Nagle's algorithm, so small writes are not held back to be merged with later ones.
  SetOption(s, IPPROTO_TCP, TCP_NODELAY);
  // A non-blocking connect normally reports EINPROGRESS, which means under way and not failed.
  if (::connect(s.Fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
    if (error) *error = "cannot connect to " + to.host + ":" + std::to_string(to.port) + ": " + std::strerror(errno);
    return Socket();
  }
  pollfd p{s.Fd(), POLLOUT, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, static_cast<int>(waitMs));
  } while (rc < 0 && errno == EINTR);
  // Being writable only says that the attempt has ended; SO_ERROR tells whether it succeeded. A
  // poll result of 0 is the timeout, reported as no answer.
  int soError = 0;
  socklen_t len = sizeof soError;
  if (rc <= 0 || ::getsockopt(s.Fd(), SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
    if (error)
      *error = "cannot connect to " + to.host + ":" + std::to_string(to.port) + ": " +
               (rc == 0 ? "no answer" : std::strerror(soError ? soError : errno));
    return Socket();
  }
  return s;
}

Socket AcceptTcp(const Socket& listener, Endpoint* from) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
  // are given again.
  const int fd = ::accept4(listener.Fd(), reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return Socket();
  Socket s(fd);
  SetOption(s, IPPROTO_TCP, TCP_NODELAY);
  if (from) *from = FromAddress(a);
  return s;
}

Socket BindUdp(uint16_t port, std::string* error) {
  Socket s = NewSocket(SOCK_DGRAM, error);
  if (!s.Valid()) return s;
  SetOption(s, SOL_SOCKET, SO_REUSEADDR);
  // Lets several sockets, even in different processes of the same user, bind this port; each must
  // set the option. SO_BROADCAST below is needed before the system permits sending to a broadcast
  // address.
  SetOption(s, SOL_SOCKET, SO_REUSEPORT);
  SetOption(s, SOL_SOCKET, SO_BROADCAST);
  if (!Bind(s, port, error)) return Socket();
  return s;
}

IoResult SendSome(const Socket& s, const uint8_t* data, size_t size, size_t* written) {
  *written = 0;
  if (size == 0) return IoResult::Done;
  ssize_t n;
  do {
    // With MSG_NOSIGNAL a vanished peer gives EPIPE, reported as Closed, instead of a SIGPIPE that
    // would end the process.
    n = ::send(s.Fd(), data, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  // The count may be less than size; the caller must keep the rest and send it later.
  if (n >= 0) {
    *written = static_cast<size_t>(n);
    return IoResult::Done;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK) return IoResult::WouldBlock;
  return errno == EPIPE || errno == ECONNRESET ? IoResult::Closed : IoResult::Failed;
}

IoResult ReceiveSome(const Socket& s, uint8_t* data, size_t size, size_t* got) {
  *got = 0;
  ssize_t n;
  do {
    n = ::recv(s.Fd(), data, size, 0);
  } while (n < 0 && errno == EINTR);
  if (n > 0) {
    *got = static_cast<size_t>(n);
    return IoResult::Done;
  }
  // Zero bytes means the peer closed its side. A call with size 0 would look the same, so pass a
  // real buffer.
  if (n == 0) return IoResult::Closed;
  if (errno == EAGAIN || errno == EWOULDBLOCK) return IoResult::WouldBlock;
  return errno == ECONNRESET ? IoResult::Closed : IoResult::Failed;
}

bool SendDatagram(const Socket& s, const Endpoint& to, const uint8_t* data, size_t size) {
  sockaddr_in a;
  if (!ToAddress(to, &a)) return false;
  return ::sendto(s.Fd(), data, size, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
         static_cast<ssize_t>(size);
}

IoResult ReceiveDatagram(const Socket& s, uint8_t* data, size_t size, size_t* got, Endpoint* from) {
  *got = 0;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ssize_t n;
  do {
    n = ::recvfrom(s.Fd(), data, size, 0, reinterpret_cast<sockaddr*>(&a), &len);
  } while (n < 0 && errno == EINTR);
  // Unlike in ReceiveSome, zero bytes is an empty datagram and counts as Done. A datagram longer
  // than size is cut and its tail lost.
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? IoResult::WouldBlock : IoResult::Failed;
  *got = static_cast<size_t>(n);
  if (from) *from = FromAddress(a);
  return IoResult::Done;
}

bool WaitReadable(const Socket& s, uint32_t waitMs) {
  pollfd p{s.Fd(), POLLIN, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, static_cast<int>(waitMs));
  } while (rc < 0 && errno == EINTR);
  // Also true on an error or hang-up, which the next receive then reports.
  return rc > 0;
}

// Read from the steady clock, so setting the system time does not make it jump. Use it for
// differences, not for dates.
uint64_t WallMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace platform::net
