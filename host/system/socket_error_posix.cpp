/*
 * Passes errno on, so it must be called before another call changes it.
 */
#include <cerrno>

#include "host/system/socket_error.h"

namespace host {

int LastSocketError() { return errno; }

}  // namespace host
