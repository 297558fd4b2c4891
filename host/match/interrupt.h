#pragma once
// Ctrl-C during a match: caught, so that the games in flight can be
// abandoned and the games finished reported, instead of the host dying with
// its workers left behind and its report lost.

namespace host {

// While one lives, SIGINT sets a flag instead of ending the program.  A
// second SIGINT has the action that was there before (so a stuck clean-up
// can still be cut short).  One at a time.
class InterruptCatcher {
 public:
  InterruptCatcher();
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // Whether SIGINT came since this catcher was made.
  static bool Caught();
};

// The exit status of a match or tournament cut short by Ctrl-C, after its
// report: 128 + SIGINT, as a shell reports a program that SIGINT ended.
constexpr int kInterruptedStatus = 130;

}  // namespace host
