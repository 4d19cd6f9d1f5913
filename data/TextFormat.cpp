/*
 * Expands printf-style texts in one pass over the format. At each '%' the conversion is first
 * parsed into its parts, then matched against the next unused argument and appended; if either
 * step refuses, the '%' goes out as an ordinary character and scanning resumes just after it.
 * Numbers go through snprintf with a pattern rebuilt from the parsed parts, while texts are cut
 * and padded by hand.
 */
#include "data/TextFormat.h"

#include <algorithm>
#include <cstdio>

namespace data {

namespace {

// A width or precision of -1 means none was written, which differs from a written 0.
struct Conversion {
  std::string flags;
  int width = -1;
  int precision = -1;
  char type = 0;
  size_t length = 0;  // characters of the whole conversion, '%' included
};

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads at most three digits; more make the conversion unusable.
bool ReadSmallNumber(std::string_view s, size_t& i, int& out) {
  int digits = 0;
  out = 0;
  while (i < s.size() && IsDigit(s[i])) {
    // The fourth digit refuses the conversion, so the value stays below 1000 and cannot overflow.
    if (++digits > 3) return false;
    out = out * 10 + (s[i] - '0');
    ++i;
  }
  return true;
}

// Parses the conversion that starts at s[0] == '%'; false when it is not one we substitute.
bool ParseConversion(std::string_view s, Conversion& c) {
  size_t i = 1;
  while (i < s.size() && IsFlag(s[i])) {
    if (c.flags.size() >= 5) return false;
    c.flags += s[i++];
  }
  if (i < s.size() && IsDigit(s[i])) {
    if (!ReadSmallNumber(s, i, c.width)) return false;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    // A dot without digits leaves precision 0, as in printf.
    if (!ReadSmallNumber(s, i, c.precision)) return false;
  }
  // Length modifiers: the argument already knows its width.
  if (s.substr(i, 3) == "I64") {
    i += 3;
  } else if (s.substr(i, 2) == "hh" || s.substr(i, 2) == "ll") {
    i += 2;
  } else if (i < s.size() && (s[i] == 'h' || s[i] == 'l')) {
    ++i;
  }
  if (i >= s.size()) return false;
  switch (s[i]) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c':
    case 's':
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
      c.type = s[i];
      break;
    default:
      return false;
  }
  c.length = i + 1;
  return true;
}

// The length modifier comes from the caller, not the text, so it matches the type of the value
// handed to snprintf.
std::string Pattern(const Conversion& c, const char* lengthAndType) {
  std::string pattern = "%" + c.flags;
  if (c.width >= 0) pattern += std::to_string(c.width);
  if (c.precision >= 0) pattern += "." + std::to_string(c.precision);
  pattern += lengthAndType;
  return pattern;
}

// Width and precision are at most 999, so 2048 bytes hold any result.
template <typename T>
void AppendNumber(std::string& out, const Conversion& c, const char* lengthAndType, T value) {
  char buffer[2048];
  int n = std::snprintf(buffer, sizeof buffer, Pattern(c, lengthAndType).c_str(), value);
  // snprintf returns the length it wanted, which may exceed what it wrote, hence the limit.
  if (n > 0) out.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

bool AppendConversion(std::string& out, const Conversion& c, const TextArg& arg) {
  const bool isText = arg.kind() == TextArg::Kind::Text;
  const bool isReal = arg.kind() == TextArg::Kind::Real;
  // Real arguments and real conversions must come together; after this test the cases only need to
  // tell texts from integers.
  if (isReal != (c.type == 'f' || c.type == 'F' || c.type == 'e' || c.type == 'E' || c.type == 'g' || c.type == 'G'))
    return false;
  switch (c.type) {
    case 's': {
      if (!isText) return false;
      std::string_view text = arg.AsText();
      if (c.precision >= 0 && text.size() > static_cast<size_t>(c.precision)) text = text.substr(0, c.precision);
      // The width is compared first so that the unsigned subtraction cannot wrap. "%5.2s" with
      // "abc" gives three blanks and "ab".
      size_t pad = c.width > 0 && text.size() < static_cast<size_t>(c.width) ? c.width - text.size() : 0;
      bool left = c.flags.find('-') != std::string::npos;
      if (!left) out.append(pad, ' ');
      out.append(text);
      if (left) out.append(pad, ' ');
      return true;
    }
    case 'c': {
      if (isText) return false;
      Conversion plain = c;
      plain.precision = -1;
      // Only the low byte counts: 321 gives 'A'. A value of 0 appends a zero byte, since the
      // append goes by length.
      AppendNumber(out, plain, "c", static_cast<int>(static_cast<unsigned char>(arg.AsUnsigned() & 0xFF)));
      return true;
    }
    case 'd':
    case 'i':
      if (isText) return false;
      AppendNumber(out, c, "lld", static_cast<long long>(arg.AsSigned()));
      return true;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
      // The largest double has 309 digits: with width and precision under
      // 1000 the result still fits the buffer.
      const char type[] = {c.type, 0};
      AppendNumber(out, c, type, arg.AsReal());
      return true;
    }
    // Handles u, x, X and o on the 64-bit value: -1 with "%x" prints sixteen f's, even when
    // written "%hx".
    default: {
      if (isText) return false;
      const char type[] = {'l', 'l', c.type, 0};
      AppendNumber(out, c, type, static_cast<unsigned long long>(arg.AsUnsigned()));
      return true;
    }
  }
}

}  // namespace

std::string FormatText(std::string_view format, std::span<const TextArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t next = 0;
  size_t i = 0;
  while (i < format.size()) {
    char ch = format[i];
    if (ch != '%') {
      out += ch;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    Conversion c;
    // AppendConversion refuses before it writes anything, so a failure leaves no partial output,
    // and the argument stays available: "%n %d" with 7 gives "%n 7".
    if (ParseConversion(format.substr(i), c) && next < args.size() && AppendConversion(out, c, args[next])) {
      ++next;
      i += c.length;
      continue;
    }
    // Not substituted: shown as written.
    out += ch;
    ++i;
  }
  return out;
}

std::string FormatTextCut(size_t capacity, std::string_view format, std::span<const TextArg> args) {
  // Must come first: capacity - 1 would wrap to a huge value and nothing would be cut.
  if (capacity == 0) return {};
  std::string out = FormatText(format, args);
  if (out.size() > capacity - 1) out.resize(capacity - 1);
  return out;
}

}  // namespace data
