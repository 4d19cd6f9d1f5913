/*
 * Formats text whose format string is known only at run time, without handing that string to
 * printf. Msg_FormatArgs parses each directive, rebuilds it from checked pieces with a length
 * modifier that fits the value, and Run prints that single value with snprintf. The As helpers
 * first convert whatever the argument holds to the type the conversion needs, so a mismatch
 * changes the output, not the memory that is read.
 */
#include "data/MessageFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxFieldWidth = 1023;  // no field can be wider than a box's text

// A text gives 0, and a double loses its fraction: 2.9 becomes 2.
long long AsSigned(const MsgArg& a) {
  if (auto* v = std::get_if<long long>(&a)) return *v;
  if (auto* v = std::get_if<unsigned long long>(&a)) return static_cast<long long>(*v);
  if (auto* v = std::get_if<double>(&a)) return static_cast<long long>(*v);
  return 0;
}

unsigned long long AsUnsigned(const MsgArg& a) {
  if (auto* v = std::get_if<unsigned long long>(&a)) return *v;
  if (auto* v = std::get_if<long long>(&a)) return static_cast<unsigned long long>(*v);
  if (auto* v = std::get_if<double>(&a)) return static_cast<unsigned long long>(*v);
  return 0;
}

double AsDouble(const MsgArg& a) {
  if (auto* v = std::get_if<double>(&a)) return *v;
  if (auto* v = std::get_if<long long>(&a)) return static_cast<double>(*v);
  if (auto* v = std::get_if<unsigned long long>(&a)) return static_cast<double>(*v);
  return 0.0;
}

std::string AsText(const MsgArg& a) {
  if (auto* v = std::get_if<std::string>(&a)) return *v;
  if (auto* v = std::get_if<long long>(&a)) return std::to_string(*v);
  if (auto* v = std::get_if<unsigned long long>(&a)) return std::to_string(*v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", std::get<double>(a));
  return buf;
}

std::string WithConversion(const std::string& directive, const char* length, char conv = 0) {
  std::string out = directive;
  out.append(length);
  if (conv) out.push_back(conv);
  return out;
}

// Runs snprintf with a directive we built and checked ourselves.
template <class T>
std::string Run(const std::string& directive, T value) {
  char small[256];
  int n = std::snprintf(small, sizeof small, directive.c_str(), value);
  if (n < 0) return {};
  // n leaves out the terminator, so 255 characters still fit; from 256 on a second pass prints
  // into a buffer of n + 1 bytes.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), directive.c_str(), value);
  big.resize(static_cast<size_t>(n));
  return big;
}

}  // namespace

std::string Msg_FormatArgs(std::string_view format, const std::vector<MsgArg>& args, size_t limit) {
  std::string out;
  size_t next = 0;
  // Stands in for a missing argument: being an empty text, it prints nothing for %s and 0 for %d.
  static const MsgArg kNone = std::string();
  size_t i = 0;
  while (i < format.size() && out.size() < limit) {
    char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    size_t start = i++;
    // strchr also finds the terminator of its set, so the scans below rule out a zero byte in the
    // format first.
    std::string directive = "%";
    while (i < format.size() && format[i] != '\0' && std::strchr("-+ #0", format[i])) directive += format[i++];
    // Clamping at each digit keeps the products from overflowing: a width of 99999 runs 9, 99,
    // 999, 1023, 1023. A precision of -1 means none was given, while a lone '.' means 0.
    int width = 0, precision = -1;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9')
      width = std::min(kMaxFieldWidth, width * 10 + (format[i++] - '0'));
    if (i < format.size() && format[i] == '.') {
      ++i;
      precision = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9')
        precision = std::min(kMaxFieldWidth, precision * 10 + (format[i++] - '0'));
    }
    while (i < format.size() && format[i] != '\0' && std::strchr("hlLqjzt", format[i]))
      ++i;  // every argument is widened anyway
    // The format ended inside a directive, which is copied as written: "50%" keeps its sign.
    if (i >= format.size()) {
      out.append(format.substr(start));
      break;
    }
    char conv = format[i++];
    if (width) directive += std::to_string(width);
    if (precision >= 0) {
      directive += '.';
      directive += std::to_string(precision);
    }
    const MsgArg& arg = conv == '%' ? kNone : next < args.size() ? args[next] : kNone;
    switch (conv) {
      case '%':
        out += '%';
        // Skips the ++next below, so "%d%%%d" uses arguments 0 and 1.
        continue;
      case 'd':
      case 'i':
        // The widened value needs the ll modifier: "%05d" is printed with "%05lld".
        out += Run(WithConversion(directive, "lld"), AsSigned(arg));
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        out += Run(WithConversion(directive, "ll", conv), AsUnsigned(arg));
        break;
      case 'c':
        out += Run(WithConversion(directive, "c"), static_cast<int>(static_cast<unsigned char>(AsSigned(arg))));
        break;
      case 's': {
        std::string text = AsText(arg);
        out += Run(WithConversion(directive, "s"), text.c_str());
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
        out += Run(WithConversion(directive, "", conv), AsDouble(arg));
        break;
      default:
        // %n, %p and unknown conversions print as written and take nothing.
        out.append(format.substr(start, i - start));
        continue;
    }
    ++next;
  }
  // The loop tests the limit only between directives, so one wide field can run past it and is cut
  // here.
  if (out.size() > limit) out.resize(limit);
  return out;
}
