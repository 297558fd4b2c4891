#include <winsock2.h>

#include <cerrno>

#include "host/system/socket_error.h"

namespace host {

int LastSocketError() {
  switch (WSAGetLastError()) {
    case WSAEADDRINUSE:
    // Windows has no privileged ports: "access denied" on a bind is a port
    // another program holds for itself (SO_EXCLUSIVEADDRUSE).
    case WSAEACCES:
      return EADDRINUSE;
    case WSAEADDRNOTAVAIL:
      return EADDRNOTAVAIL;
    case 0:
      return 0;
    default:
      return EIO;
  }
}

}  // namespace host
