#include "host/system/input_hangup.h"

namespace host {

// A pipe's hang-up is not seen without reading it on Windows: not watched.
InputHangupWatch::InputHangupWatch(std::function<void()>) {}

InputHangupWatch::~InputHangupWatch() = default;

}  // namespace host
