#pragma once
// Numbers typed by people: the whole text must be the number.
#include <charconv>
#include <optional>
#include <string>

namespace host {

// The whole of `text` as a number of type T (a whole number, or a decimal
// one for a floating type); nullopt for anything else, or out of range.
template <typename T>
std::optional<T> ReadNumber(const std::string& text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace host
