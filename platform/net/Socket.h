#pragma once
// A socket descriptor that closes itself, and the few socket calls the
// transport makes. Every socket is non-blocking; nothing here waits except
// WaitReadable, which is bounded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::net {

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() { Reset(); }
  Socket(Socket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool Valid() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void Reset();
  // The local port the socket is bound to (0 when unknown).
  uint16_t LocalPort() const;

 private:
  int fd_ = -1;
};

// An IPv4 address and port; `host` in dotted form.
struct Endpoint {
  std::string host;
  uint16_t port = 0;
};

// What a send or receive call made of the socket.
enum class IoResult { Done, WouldBlock, Closed, Failed };

// A TCP socket listening on `port` (0: any) on every interface.
Socket ListenTcp(uint16_t port, std::string* error);
// A connected TCP socket to `to`, waiting at most `waitMs` for the connection.
Socket ConnectTcp(const Endpoint& to, uint32_t waitMs, std::string* error);
// The next waiting connection of a listening socket (invalid when none waits).
Socket AcceptTcp(const Socket& listener, Endpoint* from);
// A UDP socket bound to `port` (0: any), allowed to broadcast; several
// sockets of this machine may share a port, so every host hears a broadcast.
Socket BindUdp(uint16_t port, std::string* error);

// Writes what the socket takes now; `*written` tells how much.
IoResult SendSome(const Socket& s, const uint8_t* data, size_t size, size_t* written);
// Reads what waits, up to `size`; `*got` tells how much.
IoResult ReceiveSome(const Socket& s, uint8_t* data, size_t size, size_t* got);
// One datagram to `to` (a dotted address, the broadcast address included).
bool SendDatagram(const Socket& s, const Endpoint& to, const uint8_t* data, size_t size);
// One waiting datagram into `data` (WouldBlock when none waits); its sender in `from`.
IoResult ReceiveDatagram(const Socket& s, uint8_t* data, size_t size, size_t* got, Endpoint* from);
// Waits at most `waitMs` for the socket to become readable.
bool WaitReadable(const Socket& s, uint32_t waitMs);
// Milliseconds of a monotonic clock, for the bounded waits of the socket
// calls themselves (the game clock may be a manual one that never moves).
uint64_t WallMs();

}  // namespace platform::net
