#pragma once
// Numbers read from text: typed by people, sent by GUIs and engine
// programs, written in files.  Each reader takes the whole text or nothing.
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

// ReadNumber, and from `low` to `high`.
template <typename T>
std::optional<T> ReadNumberIn(const std::string& text, T low, T high) {
  const std::optional<T> value = ReadNumber<T>(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// A whole decimal number as protocols write it, "12", "+12" or "-3".
std::optional<long> ReadWholeNumber(const std::string& text);

// A finite decimal number as protocols write it (no exponent), "2.449",
// "+2", "-1", "0."; nullopt for anything else.
std::optional<double> ReadDecimalNumber(const std::string& text);

// A number as other programs write it in their answers and files (the C
// library's reading: exponents, "inf" and "nan" too); nullopt for empty text
// or text left over.
std::optional<double> ReadAnyNumber(const std::string& text);

}  // namespace host
