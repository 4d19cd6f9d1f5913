/*
 * Turns the network part of the command line into NetOptions in two steps. ParseNetOption is
 * called at one argument at a time and checks each value by itself, plus the clash of hosting with
 * joining. CheckNetOptions runs once the whole line is read, because what is missing or
 * contradictory depends on options that may come in any order. Both report a problem as text and
 * print nothing.
 */
#include "tools/sim/SimNetArgs.h"

#include <charconv>

#include "net/SessionName.h"

namespace sim {

namespace {

// The whole text must be the number: "80x", "+80", " 80" and an empty text all fail, as does
// overflow. *value is written only on success.
bool ParseInt(const std::string& text, int64_t low, int64_t high, int64_t* value) {
  int64_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || v < low || v > high) return false;
  *value = v;
  return true;
}

}  // namespace

int ParseNetOption(const std::vector<std::string>& args, size_t* i, Options* o, std::string* error) {
  const std::string& a = args[*i];
  static const char* const kOptions[] = {"--host",     "--join",        "--players",      "--name",
                                         "--net-drop", "--net-reorder", "--net-retry-ms", "--net-desync-at"};
  bool known = false;
  for (const char* k : kOptions) known = known || a == k;
  // Returns before *i moves, so the caller can try the same argument as another option.
  if (!known) return 0;
  if (*i + 1 >= args.size()) {
    *error = a + " needs a value";
    return -1;
  }
  // Steps onto the value; the caller still has to step past it.
  const std::string& v = args[++*i];
  NetOptions& n = o->net;
  int64_t number = 0;
  auto bad = [&](const std::string& what) {
    *error = a + " takes " + what + ", not " + v;
    return -1;
  };
  if (a == "--host") {
    if (n.role == NetOptions::Role::Join) return bad("no value with --join");
    if (!ParseInt(v, 1, 65535, &number)) return bad("a port from 1 to 65535");
    n.role = NetOptions::Role::Host;
    n.port = static_cast<uint16_t>(number);
  } else if (a == "--join") {
    if (n.role == NetOptions::Role::Host) return bad("no value with --host");
    // The last colon splits, so "::1:7000" gives host "::1" and port 7000. A leading colon would
    // leave no host and is refused.
    const size_t colon = v.rfind(':');
    if (colon == std::string::npos || colon == 0 || !ParseInt(v.substr(colon + 1), 1, 65535, &number))
      return bad("HOST:PORT");
    n.role = NetOptions::Role::Join;
    n.hostAddress = v.substr(0, colon);
    n.port = static_cast<uint16_t>(number);
  } else if (a == "--players") {
    // A network game has at most eight rows.
    if (!ParseInt(v, 2, 8, &number)) return bad("a count from 2 to 8");
    n.players = static_cast<int>(number);
  } else if (a == "--name") {
    if (!IsValidPlayerName(v)) return bad("1 to 15 characters without '|' or control characters");
    n.name = v;
  } else if (a == "--net-drop" || a == "--net-reorder") {
    if (!ParseInt(v, 0, 100, &number)) return bad("a percentage from 0 to 100");
    (a == "--net-drop" ? n.dropPercent : n.reorderPercent) = static_cast<int>(number);
  } else if (a == "--net-retry-ms") {
    if (!ParseInt(v, 1, 60000, &number)) return bad("milliseconds from 1 to 60000");
    n.retryMs = static_cast<uint32_t>(number);
  } else {
    if (!ParseInt(v, 0, INT32_MAX, &number)) return bad("a frame number");
    n.desyncAt = number;
  }
  return 1;
}

std::string CheckNetOptions(const Options& o, bool haveMap) {
  const NetOptions& n = o.net;
  // Judged by difference from the defaults, so a retry period given as 200 looks the same as none
  // given.
  const bool netOnly = n.dropPercent || n.reorderPercent || n.retryMs != 200 || n.desyncAt >= 0 || !n.name.empty();
  if (n.role != NetOptions::Role::None && o.netPackets)
    return "--net-packets runs orders in one process; a network game sends them to the host";
  switch (n.role) {
    case NetOptions::Role::None:
      return netOnly ? "the network options need --host or --join" : "";
    case NetOptions::Role::Host:
      return haveMap ? "" : "no map given";
    case NetOptions::Role::Join:
      if (haveMap) return "a joiner's map comes from the host (" + o.map.string() + ")";
      // Only a joiner must give a name; a host without one gets the default in NetGame::Open.
      if (n.name.empty()) return "--join needs --name";
      if (o.seedGiven) return "--seed is the host's";
      return "";
  }
  return "";
}

}  // namespace sim
