#include "host/match/interrupt.h"

#include <signal.h>

namespace host {

namespace {

volatile sig_atomic_t caught = 0;
struct sigaction previous;

void OnInterrupt(int) {
  caught = 1;
  sigaction(SIGINT, &previous, nullptr);
}

}  // namespace

InterruptCatcher::InterruptCatcher() {
  caught = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait in progress returns and looks at the flag
  sigaction(SIGINT, &action, &previous);
}

InterruptCatcher::~InterruptCatcher() {
  if (!caught) sigaction(SIGINT, &previous, nullptr);
  caught = 0;
}

bool InterruptCatcher::Caught() { return caught != 0; }

}  // namespace host
