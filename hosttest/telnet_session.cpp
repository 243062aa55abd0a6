/*
 * Drives one telnet connection over loopback, blocking the caller until an awaited text arrives or
 * time runs out. Each received chunk is appended to pending_, and a match moves everything up to
 * its end into last_, from where ReadUntil hands it out. What follows the match stays in pending_
 * for the next read, so successive reads walk through the host's output in order.
 */
#include "hosttest/telnet_session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace holva::hosttest {

TelnetSession::TelnetSession(int port) {
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A throwing constructor runs no destructor, so the socket is closed here first.
  if (socket_ < 0 || connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (socket_ >= 0) close(socket_);
    throw std::runtime_error("cannot connect to the host's telnet port " + std::to_string(port));
  }
}

TelnetSession::~TelnetSession() { close(socket_); }

void TelnetSession::Send(const std::string& line) {
  const std::string bytes = line + "\r";
  // Without MSG_NOSIGNAL a connection closed by the host would raise SIGPIPE and end the whole
  // test process.
  if (send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("the host closed the connection");
  }
}

std::string TelnetSession::ReadUntil(const std::string& text, int timeoutMilliseconds) {
  if (ReadUntilAny({text}, timeoutMilliseconds) < 0) return "";
  std::string received;
  received.swap(last_);
  return received;
}

int TelnetSession::ReadUntilAny(const std::vector<std::string>& texts, int timeoutMilliseconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  for (;;) {
    std::size_t first = std::string::npos;
    int which = -1;
    // The earliest match wins, not the first text listed: with "ab> cd" pending, {"cd", "> "}
    // gives index 1, last_ "ab> " and leaves "cd".
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::size_t at = pending_.find(texts[i]);
      if (at != std::string::npos && (first == std::string::npos || at < first)) {
        first = at;
        which = static_cast<int>(i);
      }
    }
    if (which >= 0) {
      last_ = pending_.substr(0, first + texts[which].size());
      pending_.erase(0, first + texts[which].size());
      return which;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return -1;
    pollfd wait{socket_, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
    // A closed connection ends the wait at once with -1, and pending_ keeps what came.
    if (got <= 0) return -1;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string TelnetSession::Ask(const std::string& line, const std::string& text,
                               int timeoutMilliseconds) {
  Send(line);
  return ReadUntil(text, timeoutMilliseconds);
}

}  // namespace holva::hosttest
