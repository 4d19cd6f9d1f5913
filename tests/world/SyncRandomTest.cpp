/*
 * Checks the seeded generator against draws worked out by hand, then scans the simulation sources
 * so that no library random numbers slip in beside it. The scan depends on the LibraryRandom
 * pattern, which has a test of its own with matching and harmless lines. The last part checks the
 * order a sorted list ends up in, including items with equal keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "world/GameMap.h"
#include "world/SortedList.h"
#include "world/SyncRandom.h"

TEST(SyncRandom, FirstDrawsFromSeedsOneAndZero) {
  CSyncRandom one(1);
  // 1 ^= 1<<13 -> 0x2001; ^= >>17 -> 0x2001; ^= <<5 -> 0x42021.
  EXPECT_EQ(one.Draw(), 0x42021);
  CSyncRandom zero(0);
  // Shifts and exclusive-ors turn 0 into 0 for ever, so a seed of 0 is replaced by a fixed nonzero
  // one.
  EXPECT_EQ(zero.State(), CSyncRandom::kZeroSeed);
  uint32_t s = CSyncRandom::kZeroSeed;
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  // The mask drops the top bit from the result only, so a state of 0x80000001 would be drawn as 1;
  // the state itself keeps all 32 bits.
  EXPECT_EQ(zero.Draw(), static_cast<int32_t>(s & 0x7FFFFFFF));
}

TEST(SyncRandom, PeeksAndDrawsAreNeverNegativeAndNeverStick) {
  // The last two seeds have the top bit set, which would come out negative if it were not masked.
  for (uint32_t seed : {1u, 0u, 0x80000000u, 0xFFFFFFFFu}) {
    CSyncRandom r(seed);
    for (int i = 0; i < 10000; ++i) {
      ASSERT_GE(r.Peek(), 0);
      ASSERT_GE(r.Draw(), 0);
      ASSERT_NE(r.State(), 0u);
      // A pose drawn the old way stays in 1..16.
      ASSERT_GE(r.Peek() % 16 + 1, 1);
    }
  }
}

namespace {
// Library random numbers: rand(, srand(, <random> and its engines.
const std::regex& LibraryRandom() {
  // The character before the name may not be a letter, underscore, colon, dot or >, so operand(x)
  // and member calls do not match. The optional prefix takes in the colons of ::srand and
  // std::rand.
  static const std::regex bad(
      R"((^|[^A-Za-z_:.>])(std::|::)?s?rand\s*\(|<random>|std::mt19937|random_device|default_random_engine)");
  return bad;
}
}  // namespace

TEST(SyncRandom, TheSourceScanRecognisesLibraryRandom) {
  struct Case {
    const char* code;
    bool bad;
  };
  for (const Case& c : {Case{"int r = rand();", true}, Case{"srand (7);", true}, Case{"#include <random>", true},
                        Case{"std::mt19937 gen;", true}, Case{"x = std::rand() % 3;", true}, Case{"::srand(1);", true},
                        Case{"SyncRandom(1)", false}, Case{"operand(x)", false}, Case{"random_.Draw()", false}})
    EXPECT_EQ(std::regex_search(std::string(c.code), LibraryRandom()), c.bad) << c.code;
}

TEST(SyncRandom, NoLibraryRandomInSimulationFolders) {
  const char* env = std::getenv("ORLO_SOURCE_DIR");
  // Without the variable, the root is found by dropping the file name, then world, then tests from
  // this file's path.
  const std::filesystem::path root =
      env ? std::filesystem::path(env) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  const std::regex& bad = LibraryRandom();
  int files = 0;
  for (const char* folder : {"world", "behaviour", "ai"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (!e.is_regular_file()) continue;
      const auto ext = e.path().extension();
      if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
      ++files;
      std::ifstream in(e.path());
      std::string line;
      int n = 0;
      while (std::getline(in, line)) {
        ++n;
        const auto comment = line.find("//");
        // Only the code before // is searched, so a line comment may mention rand().
        const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
        EXPECT_FALSE(std::regex_search(code, bad)) << e.path() << ":" << n << ": " << line;
      }
    }
  }
  // A scan that found hardly any files would pass without having checked anything.
  EXPECT_GT(files, 10);
}

namespace {
struct Keyed : CSortedItem {
  explicit Keyed(int k) : key(k) {}
  int key;
};
// Sort gets its order from Key, and the cast holds only because these lists are filled with Keyed
// items alone.
struct KeyList : CSortedList {
  int Key(const CSortedItem* item) const override { return static_cast<const Keyed*>(item)->key; }
};
}  // namespace

TEST(SortedList, SortsAscendingAndSwapsEqualNeighbours) {
  KeyList list;
  for (int k : {3, 1, 2}) list.Append(new Keyed(k));
  list.Sort();
  std::vector<int> keys;
  for (auto* n = list.Head(); n; n = n->next) keys.push_back(static_cast<Keyed*>(n->item)->key);
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(static_cast<Keyed*>(list.Tail()->item)->key, 3);

  KeyList equal;
  auto* a = new Keyed(5);
  auto* b = new Keyed(5);
  equal.Append(a);
  equal.Append(b);
  equal.Sort();
  // Sorting is not stable: a and b both have key 5 and were appended in that order, yet b comes
  // first afterwards.
  EXPECT_EQ(equal.Head()->item, b);
  EXPECT_EQ(equal.Tail()->item, a);
  // The swap has to mend the backward link as well as the forward one.
  EXPECT_EQ(equal.Tail()->previous, equal.Head());
}
