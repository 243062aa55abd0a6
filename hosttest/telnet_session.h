// An operator at the host BBS's telnet port: lines go out ended by CR, what
// the host sends back is gathered until an awaited text arrives.
#pragma once

#include <string>
#include <vector>

namespace holva::hosttest {

class TelnetSession {
 public:
  explicit TelnetSession(int port);
  ~TelnetSession();
  TelnetSession(const TelnetSession&) = delete;
  TelnetSession& operator=(const TelnetSession&) = delete;

  void Send(const std::string& line);
  // What has come and not been read yet, for a failure's message.
  const std::string& unread() const { return pending_; }
  // Everything received until `text` has come (included), or until the
  // timeout; an empty result when it did not come.
  std::string ReadUntil(const std::string& text, int timeoutMilliseconds);
  // Reads until the first of the texts comes; returns its index, or -1.
  int ReadUntilAny(const std::vector<std::string>& texts, int timeoutMilliseconds);
  // Sends a line and reads until `text`.
  std::string Ask(const std::string& line, const std::string& text,
                  int timeoutMilliseconds = 20000);

 private:
  int socket_ = -1;
  std::string pending_;
  std::string last_;  // what the last successful read took
};

}  // namespace holva::hosttest
