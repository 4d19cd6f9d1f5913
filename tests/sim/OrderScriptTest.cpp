// The orders file: frame order then file order, comments, and a malformed
// line named by file and line number.
#include <gtest/gtest.h>

#include "tools/sim/OrderScript.h"

namespace {

// Feeds order text to the parser as strings and checks the orders or the error handed back; the
// unreadable path alone goes through the file reader. Good text fills the caller's vector, sorted
// by frame with ties kept in file order. A malformed line makes the parse fail, sets the error
// text and leaves the vector as it was.
TEST(OrderScript, SortsByFrameKeepingFileOrderWithinAFrame) {
  const std::string text =
      "# frame object code target x y\n"
      "20 3 1 -1 40 8   # late\n"
      "\n"
      "5 1 1 -1 10 12\r\n"
      "\t5 2 5 1 -1 -1\n"
      "0 4 12 7 9 -1\n"
      "5 0 2 -1 -1 -1";
  std::vector<sim::ScriptOrder> orders;
  std::string error;
  ASSERT_TRUE(sim::ParseOrderScript(text, "o.txt", &orders, &error)) << error;
  // Must stop the test on a mismatch: the loop below indexes the five-row table by the parsed
  // count.
  ASSERT_EQ(orders.size(), 5u);
  const int expected[][7] = {
      // frame, object, code, target, x, y, line
      {0, 4, 12, 7, 9, -1, 6},  {5, 1, 1, -1, 10, 12, 4}, {5, 2, 5, 1, -1, -1, 5},
      {5, 0, 2, -1, -1, -1, 7}, {20, 3, 1, -1, 40, 8, 2},
  };
  for (size_t i = 0; i < orders.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& o = orders[i];
    EXPECT_EQ(o.frame, expected[i][0]);
    EXPECT_EQ(o.object, expected[i][1]);
    EXPECT_EQ(o.code, expected[i][2]);
    EXPECT_EQ(o.target, expected[i][3]);
    EXPECT_EQ(o.x, expected[i][4]);
    EXPECT_EQ(o.y, expected[i][5]);
    EXPECT_EQ(o.line, expected[i][6]);
  }
}

TEST(OrderScript, MalformedLineIsNamedByFileAndLine) {
  struct Case {
    const char* line;
    const char* what;
  };
  const Case cases[] = {
      {"1 2 3 4 5", "found 5 fields"},
      {"1 2 3 4 5 6 7", "found 7 fields"},
      {"-1 0 1 -1 4 4", "bad frame"},
      {"x 0 1 -1 4 4", "bad frame"},
      {"1 65535 1 -1 4 4", "bad object id"},
      {"1 -1 1 -1 4 4", "bad object id"},
      {"1 0 256 -1 4 4", "bad order code"},
      {"1 0 1 -2 4 4", "bad target id"},
      {"1 0 1 -1 4.5 4", "bad x"},
      {"1 0 1 -1 40000 4", "bad x"},
      {"1 0 1 -1 4 -7", "bad y"},
      {"1 0 1 -1 4 0x10", "bad y"},
      // Group orders: X is a destination id, Y an item.
      {"1 0 12 3 65535 -1", "bad destination id"},
      {"1 0 12 3 4 -5", "bad item"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Starts with one order in it, so that a cleared vector and one that gained the good lines
    // around the bad one both show as a size other than 1.
    std::vector<sim::ScriptOrder> orders = {sim::ScriptOrder{}};
    std::string error;
    const std::string text = "# header\n0 0 1 -1 4 4\n" + std::string(c.line) + "\n9 0 1 -1 4 4\n";
    EXPECT_FALSE(sim::ParseOrderScript(text, "dir/o.txt", &orders, &error));
    EXPECT_EQ(error.rfind("dir/o.txt:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    EXPECT_EQ(orders.size(), 1u);  // untouched
  }
}

// 60000 passes as a destination id though a point order already refuses 40000 as x; 65534 is the
// last value below the refused id 65535.
TEST(OrderScript, GroupOrdersTakeIdsAndItemsWhereOthersTakeAPoint) {
  std::vector<sim::ScriptOrder> orders;
  std::string error;
  ASSERT_TRUE(sim::ParseOrderScript("3 1 12 4 60000 65534\n", "o", &orders, &error)) << error;
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].x, 60000);
  EXPECT_EQ(orders[0].y, 65534);
}

TEST(OrderScript, UnreadableFileIsNamed) {
  std::vector<sim::ScriptOrder> orders;
  std::string error;
  EXPECT_FALSE(sim::ReadOrderScript("/nonexistent/orders.txt", &orders, &error));
  EXPECT_EQ(error, "/nonexistent/orders.txt: cannot read");
}

}  // namespace
