#pragma once
// Why the last socket call failed, as an errno value (EADDRINUSE, EACCES,
// ...) on every system, so that one message text serves them all.
namespace host {

int LastSocketError();

}  // namespace host
