/*
 * Reads numbers from text, and refuses the whole text if anything is left over, as in "8x".
 */
#include "host/input/read_number.h"

#include <cmath>
#include <cstdlib>

namespace host {

std::optional<long> ReadWholeNumber(const std::string& text) {
  long value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars does not accept a leading plus sign, so it is skipped here.
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (begin == end || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> ReadDecimalNumber(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  // The fixed format stops at an exponent, so "1e5" is refused; "inf" and "nan" do parse, hence
  // the isfinite test.
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
  if (begin == end || error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> ReadAnyNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // Unlike the readers above, strtod also takes exponents, hexadecimal, infinities and leading
  // spaces.
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

}  // namespace host
