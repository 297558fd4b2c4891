#pragma once
// A request the server refuses: the HTTP status and one line for people.
#include <stdexcept>
#include <string>

namespace host::web {

struct ApiError : std::runtime_error {
  ApiError(int status, const std::string& message)
      : std::runtime_error(message), status(status), message(message) {}
  int status;
  // The whole text: what() would end at a NUL byte a client put in it.
  std::string message;
};

}  // namespace host::web
