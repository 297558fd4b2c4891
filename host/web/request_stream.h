#pragma once
// One request of a connection as the HTTP library reads and answers it:
// first the bytes the gate has read, then the socket, never past the
// request's deadline or its byte budget (connection_gate.h).
#include <httplib.h>

#include "host/web/connection_gate.h"

namespace host::web {

class RequestStream : public httplib::Stream {
 public:
  enum class Overrun { kNone, kTooLarge, kTooSlow };

  explicit RequestStream(Connection& connection);
  ~RequestStream() override;

  // What cut the request short, if anything.
  Overrun overrun() const { return overrun_; }
  // The stream of the request this thread is serving, or null.
  static const RequestStream* Current();

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override;

 private:
  int MillisecondsLeft() const;

  Connection& connection_;
  size_t offset_ = 0;    // into the connection's buffer
  size_t consumed_ = 0;  // bytes of this request read
  Overrun overrun_ = Overrun::kNone;
  const RequestStream* outer_;
};

}  // namespace host::web
