// The runner's command line.
#include <charconv>
#include <limits>

#include "tools/sim/SimNetArgs.h"
#include "tools/sim/SimOptions.h"

namespace sim {

namespace {

// A whole decimal number in [low, high]; nothing else is accepted.
bool ParseNumber(const std::string& text, int64_t low, int64_t high, int64_t* value) {
  int64_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // The number must fill the whole text: for "12x" the reading stops at the x, before end, and the
  // text is refused.
  if (text.empty() || ec != std::errc() || ptr != end || v < low || v > high) return false;
  *value = v;
  return true;
}

// Frames are counted from the map's first frame in a 32-bit counter.
constexpr int64_t kMaxFrame = std::numeric_limits<int32_t>::max() - 72000;

// Wraps an error text as a result, so that each check in ParseArguments can refuse with one
// return.
ParsedArguments Usage(std::string error) {
  ParsedArguments p;
  p.kind = ParsedArguments::Kind::Usage;
  p.error = std::move(error);
  return p;
}

}  // namespace

// Goes through the arguments once, with i stepping over the values an option takes. The first bad
// argument ends the parse, and a help option returns at once without looking at the rest. Checks
// that need the whole line, the network options together and the missing map, wait until the loop
// is over.
ParsedArguments ParseArguments(const std::vector<std::string>& args) {
  ParsedArguments p;
  p.kind = ParsedArguments::Kind::Run;
  Options& o = p.options;
  bool haveMap = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      p.kind = ParsedArguments::Kind::Help;
      return p;
    }
    if (a == "--net-packets") {
      o.netPackets = true;
      continue;
    }
    // Every other option takes one value; --save-at, --shot-at and --dump-at take two.
    const size_t wanted = (a == "--save-at" || a == "--shot-at" || a == "--dump-at") ? 2 : 1;
    // A lone "-" is too short to count as an option, so it can be taken as the map's name.
    const bool option = a.size() > 1 && a[0] == '-';
    const bool known =
        a == "--install" || a == "--orders" || a == "--frames" || a == "--seed" || a == "--hash-every" || wanted == 2;
    // The last value sits at i + wanted, which must be a valid index. With --save-at at index 3 of
    // 5 arguments, 3 + 2 is 5 and the option is refused. The branches below rely on this when they
    // read args[++i].
    if (known && i + wanted >= args.size())
      return Usage(a + " needs " + (wanted == 2 ? "a frame and a file" : "a value"));
    int64_t n = 0;
    std::string netError;
    // Takes i by address because a network option may have values to step over. Zero leaves the
    // argument to the branches below, a negative result is an error.
    if (const int net = ParseNetOption(args, &i, &o, &netError); net != 0) {
      if (net < 0) return Usage(netError);
      continue;
    }
    if (a == "--install") {
      o.install = args[++i];
    } else if (a == "--orders") {
      o.orders = args[++i];
    } else if (a == "--frames") {
      // The condition has already moved i to the value, so the message quotes the value and not
      // the option.
      if (!ParseNumber(args[++i], 0, kMaxFrame, &n)) return Usage("--frames takes a frame count, not " + args[i]);
      o.frames = n;
    } else if (a == "--seed") {
      // Parsed as 64 bits, so the full unsigned 32-bit range can be checked before the cast.
      if (!ParseNumber(args[++i], 0, std::numeric_limits<uint32_t>::max(), &n))
        return Usage("--seed takes a number from 0 to 4294967295, not " + args[i]);
      o.seed = uint32_t(n);
      o.seedGiven = true;
    } else if (a == "--hash-every") {
      if (!ParseNumber(args[++i], 1, kMaxFrame, &n))
        return Usage("--hash-every takes a positive count, not " + args[i]);
      o.hashEvery = n;
    } else if (wanted == 2) {
      if (!ParseNumber(args[++i], 0, kMaxFrame, &n)) return Usage(a + " takes a frame number, not " + args[i]);
      (a == "--save-at" ? o.saves : a == "--shot-at" ? o.shots : o.dumps).push_back({n, args[++i]});
    } else if (option) {
      return Usage("unknown option " + a);
    } else if (haveMap) {
      return Usage("one map only (" + a + ")");
    } else {
      o.map = a;
      haveMap = true;
    }
  }
  if (const std::string net = CheckNetOptions(o, haveMap); !net.empty()) return Usage(net);
  // A joining player gives no map, as it comes by name from the host.
  if (!haveMap && o.net.role != NetOptions::Role::Join) return Usage("no map given");
  return p;
}

}  // namespace sim
