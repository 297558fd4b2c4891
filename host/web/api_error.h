#pragma once
// A request the server refuses: the HTTP status and one line for people.
#include <stdexcept>
#include <string>

namespace host::web {

struct ApiError : std::runtime_error {
  ApiError(int status, const std::string& message) : std::runtime_error(message), status(status) {}
  int status;
};

}  // namespace host::web
