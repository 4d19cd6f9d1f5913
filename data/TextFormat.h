#pragma once
// Formatting of texts that come from data files (messages, captions, notes).
//
// Such texts carry printf-style conversions that the caller fills in, but the
// text is outside input: a wrong or hostile text must not read arguments that
// were never passed or of another type. FormatText substitutes only the
// arguments given, checks each conversion against its argument's type, and
// copies anything it cannot match verbatim, so the worst a bad text can do
// is show its own conversions.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace data {

// One argument: an integer (signed or unsigned) or a text.
class TextArg {
 public:
  enum class Kind { Signed, Unsigned, Real, Text };

  TextArg(int v) : kind_(Kind::Signed), i_(v) {}
  TextArg(long v) : kind_(Kind::Signed), i_(v) {}
  TextArg(long long v) : kind_(Kind::Signed), i_(v) {}
  TextArg(unsigned v) : kind_(Kind::Unsigned), u_(v) {}
  TextArg(unsigned long v) : kind_(Kind::Unsigned), u_(v) {}
  TextArg(unsigned long long v) : kind_(Kind::Unsigned), u_(v) {}
  TextArg(double v) : kind_(Kind::Real), d_(v) {}
  TextArg(const char* s) : kind_(Kind::Text), s_(s ? std::string_view(s) : std::string_view()) {}
  TextArg(std::string_view s) : kind_(Kind::Text), s_(s) {}
  TextArg(const std::string& s) : kind_(Kind::Text), s_(s) {}

  Kind kind() const { return kind_; }
  int64_t AsSigned() const { return kind_ == Kind::Signed ? i_ : static_cast<int64_t>(u_); }
  uint64_t AsUnsigned() const { return kind_ == Kind::Unsigned ? u_ : static_cast<uint64_t>(i_); }
  double AsReal() const { return d_; }
  std::string_view AsText() const { return s_; }

 private:
  Kind kind_;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double d_ = 0;
  std::string_view s_;
};

// Formats `format` with `args`. Understood conversions: %d %i %u %x %X %o %c
// (integer arguments), %f %F %e %E %g %G (a real argument) and %s (a text
// argument), with flags "-+ #0", a width
// and a precision written as digits (at most 3 digits each), and the length
// modifiers h, hh, l, ll, I64 (accepted and ignored: arguments carry their
// own width). "%%" gives "%". A conversion whose argument is missing or of
// the wrong kind, or any other conversion ("%n", "%*d", "%f", ...), is
// copied as it stands and consumes no argument.
std::string FormatText(std::string_view format, std::span<const TextArg> args);
inline std::string FormatText(std::string_view format, std::initializer_list<TextArg> args) {
  return FormatText(format, std::span<const TextArg>(args.begin(), args.size()));
}

// The same, cut to at most `capacity - 1` bytes as a fixed buffer of
// `capacity` bytes would hold it (capacity 0 gives an empty text).
std::string FormatTextCut(size_t capacity, std::string_view format, std::span<const TextArg> args);
inline std::string FormatTextCut(size_t capacity, std::string_view format, std::initializer_list<TextArg> args) {
  return FormatTextCut(capacity, format, std::span<const TextArg>(args.begin(), args.size()));
}

}  // namespace data
