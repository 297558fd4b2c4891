#include "host/system/reader_gone.h"

namespace host {

// A pipe's reader going is not seen without writing to it on Windows: not watched.
ReaderGoneWatch::ReaderGoneWatch(std::function<void()>) {}

ReaderGoneWatch::~ReaderGoneWatch() = default;

}  // namespace host
