/*
 * Splits a command's words into positional ones and options, guided by the option and flag names
 * its help lists, and reads option values as bounded numbers. Errors leave as CommandError
 * exceptions, status 1 from Fail and 2 from Usage. Parse has to run first: the other readers look
 * only at the Arguments it filled, where an option not given is a missing key.
 */
#include "host/cli/arguments.h"

#include <algorithm>
#include <cctype>

#include "host/cli/usage.h"

namespace host {

void Fail(const std::string& message) { throw CommandError(message, 1); }
void Usage(const std::string& message) { throw CommandError(message, 2); }

Arguments Parse(const std::vector<std::string>& args, size_t first) {
  const std::vector<std::string> allowed = ValueOptions(args[0]);
  const std::vector<std::string> flags = FlagOptions(args[0]);
  Arguments parsed;
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A board ("---...--- X") starts with dashes too: options start with a letter.
    const bool option = arg.size() > 2 && arg[0] == '-' && arg[1] == '-' &&
                        std::isalpha(static_cast<unsigned char>(arg[2]));
    if (!option) {
      parsed.positional.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::string value;
    const size_t equals = name.find('=');
    // With no '=' in the word, `equals` is npos and substr gives the whole name, so "--resume" and
    // "--resume=x" both match the flag and the second is refused.
    if (std::find(flags.begin(), flags.end(), name.substr(0, equals)) != flags.end()) {
      if (equals != std::string::npos)
        Usage("option --" + name.substr(0, equals) + " takes no value");
      parsed.options[name] = "";
      continue;
    }
    if (equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    } else if (i + 1 < args.size()) {
      // The next word is the value whatever it looks like, even one that starts with dashes; `++i`
      // keeps it from being read again as an argument.
      value = args[++i];
    } else {
      Usage("option --" + name + " needs a value");
    }
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
      Usage("unknown option --" + name + " for " + args[0]);
    parsed.options[name] = value;
  }
  return parsed;
}

int PositiveInt(const Arguments& a, const std::string& name, int fallback, int most) {
  const auto found = a.options.find(name);
  if (found == a.options.end()) return fallback;
  const std::string& text = found->second;
  const std::optional<int> value = ReadNumber<int>(text);
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  // Digits that do not fit an int give no value but still mean "too many": 99999999999 gets the
  // "at most" message, while 0 or 000 falls through to the "positive whole number" one.
  if ((!value && digits && text.find_first_not_of('0') != std::string::npos) ||
      (value && *value > most)) {
    Usage("--" + name + " takes at most " + std::to_string(most) + ", not " + text);
  }
  if (!value || *value <= 0) {
    Usage("--" + name + " needs a positive whole number, not \"" + text + "\"");
  }
  return *value;
}

std::optional<double> TimeLimit(const Arguments& a) {
  const auto found = a.options.find("time-limit");
  if (found == a.options.end()) return std::nullopt;
  const std::optional<double> value = ReadNumber<double>(found->second);
  // Written as !(x > 0) rather than x <= 0 so that a NaN, which compares false with everything, is
  // refused too.
  if (!value || !(*value > 0)) {
    Usage("--time-limit needs a positive number of seconds, not \"" + found->second + "\"");
  }
  return value;
}

void ExpectPositional(const Arguments& a, size_t count, const char* what) {
  if (a.positional.size() != count) Usage(std::string("expected ") + what);
}

}  // namespace host
