/*
 * Checks the GUI script reader on text produced by the writer and on handmade scripts that stretch
 * or break the format. A test builds a script, loads it with LoadText or from a folder with Load,
 * then asks for sets, texts, paths and references by number. Load results are 1 for a script that
 * was read and 0 for one that was refused, empty or broken in its block structure. Where messages
 * matter, a log capture is set up before the load, which tells apart errors that show a box,
 * oddities that leave a warning, and input that is passed over in silence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/ExternalStrings.h"
#include "data/GuiScriptWriter.h"
#include "data/MessageBoxes.h"
#include "tests/data/LogCapture.h"
#include "tests/support/TempDir.h"
#include "ui/GuiScript.h"

namespace {

using data::CGuiScriptWriter;
using ui::CGuiScript;

// Puts the header line in front, without which the reader refuses the text before it looks at a
// block.
std::string Script(const std::string& body) { return "INTERFACE_TORVAN\n" + body; }

// Builds a set whose entries are not in POS order and are fewer than MAX: STOP is entry 0 at POS
// 2, move is entry 1 at POS 0, and entry 2 stays empty. The lower-case section name is deliberate
// input, as the reader matches section words in either case.
CGuiScriptWriter::ButtonSet OrderSet() {
  CGuiScriptWriter::ButtonSet set;
  set.name = "ORDRES";
  set.max = 3;
  set.y = {10, 20, 30};
  set.points = {{5, 6}, {7, 8}, {9, 10}};
  CGuiScriptWriter::ButtonEntry stop;
  stop.section = "STOP";
  stop.pos = 2;
  stop.icon = "IcoStop";
  stop.tooltip = "Arr\xEAter";
  stop.button = {"BtStopU", "BtStopD"};
  stop.cursor = {"CurStop", "CurStop2"};
  CGuiScriptWriter::ButtonEntry move;
  move.section = "move";
  move.pos = 0;
  // Tooltip, button and cursor stay unset here, which lets the test see how a missing value comes
  // back.
  move.icon = "IcoMove";
  set.entries = {stop, move};
  return set;
}

TEST(GuiScript, ReadsWhatTheWriterWrote) {
  CGuiScriptWriter w;
  ASSERT_TRUE(w.AddButtonSet(OrderSet()));
  CGuiScriptWriter::StyledText credits;
  credits.colours = {{255, 0, 0}, {0, 0, 255}};
  credits.fontFace = "Times New Roman";
  credits.fontSize = 14;
  credits.fontStyle = "BOLD ITALIC";
  credits.inter = 2;
  credits.color = 1;
  credits.room = 5;
  // The literal is split after \xE9 because a hex escape runs on through every hex digit that
  // follows and would swallow the d of "dits".
  credits.bodyLines = {
      "<C1>Cr\xE9"
      "dits<EOL>",
      "\xC9quipe<EOL>"};
  ASSERT_TRUE(w.AddStyledTexts(7, {credits}));
  // The numbers are out of order and the bar stands for a line break, which CExternalStrings puts
  // in when it reads the text further down.
  ASSERT_TRUE(w.AddStrings({{3, "A|B"}, {0, "Z\xE9ro"}}));
  ASSERT_TRUE(w.AddPaths({{0, "Interface\\"}, {11, "Sauvegardes\\"}}));
  ASSERT_TRUE(w.AddReferences({{9, false, "ter", 0}, {13, true, "", 1}}));

  testsupport::LogCapture log;
  CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.LoadText(w.Text()), 1);
  EXPECT_TRUE(log.Quiet());

  // Sets are numbered by their name, not by their order in the script: ORDRES is 2 although it is
  // the only set here.
  const ui::GuiButtonTable* set = s.GetButtonSet(2);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->capacity, 3);
  // Set 0 exists as a number but has no block in this script; 4 and -1 are no set numbers. The
  // answer is null in both situations.
  EXPECT_EQ(s.GetButtonSet(0), nullptr);
  EXPECT_EQ(s.GetButtonSet(4), nullptr);
  EXPECT_EQ(s.GetButtonSet(-1), nullptr);
  int y[3];
  ASSERT_TRUE(s.GetSetValues(2, y));
  EXPECT_EQ(y[0], 10);
  EXPECT_EQ(y[2], 30);
  EXPECT_FALSE(s.GetSetValues(4, y));
  uint32_t px = 0, py = 0;
  // Entry 0 is STOP, whose POS 2 selects the third point, {9, 10}. Entry 1 has POS 0 and gets {5,
  // 6}.
  ASSERT_TRUE(s.GetButtonPoint(2, 0, px, py));
  EXPECT_EQ(px, 9u);
  EXPECT_EQ(py, 10u);
  ASSERT_TRUE(s.GetButtonPoint(2, 1, px, py));
  EXPECT_EQ(px, 5u);
  std::optional<std::string> a, b;
  ASSERT_TRUE(s.GetButtonValue(2, 0, a));
  EXPECT_EQ(a, "IcoStop");
  ASSERT_TRUE(s.GetButtonPair(2, 0, a, b));
  EXPECT_EQ(a, "BtStopU");
  EXPECT_EQ(b, "BtStopD");
  ASSERT_TRUE(s.GetButtonPair2(2, 0, a, b));
  EXPECT_EQ(a, "CurStop");
  EXPECT_EQ(b, "CurStop2");
  ASSERT_TRUE(s.GetButtonText(2, 0, a));
  EXPECT_EQ(a, "Arr\xEAter");
  // A true result says that the entry exists; the empty optional says that the script gave it no
  // tooltip.
  ASSERT_TRUE(s.GetButtonText(2, 1, a));
  EXPECT_FALSE(a.has_value());
  ASSERT_TRUE(s.GetButtonValue(2, 2, a));  // an entry the script left empty
  EXPECT_FALSE(a.has_value());
  // Entry 3 is past MAX=3 and set 1 was not defined, so here the call itself fails.
  EXPECT_FALSE(s.GetButtonValue(2, 3, a));
  EXPECT_FALSE(s.GetButtonValue(1, 0, a));

  ASSERT_EQ(s.GetTextCount(), 1);
  const ui::GuiTextRecord* text = s.GetText(0);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->ColourCount(), 2);
  EXPECT_EQ(text->colours[0], 0x0000FFu);  // pure red, 0x00BBGGRR
  EXPECT_EQ(text->colours[1], 0xFF0000u);  // pure blue
  EXPECT_EQ(text->fontFace, "Times New Roman");
  EXPECT_EQ(text->fontSize, 14u);
  EXPECT_EQ(text->fontStyle, 3);
  EXPECT_EQ(text->inter, 2u);
  EXPECT_EQ(text->color, 1u);
  EXPECT_EQ(text->room, 5u);
  EXPECT_EQ(text->body,
            "<C1>Cr\xE9"
            "dits<EOL>\xC9quipe<EOL>");  // joined without separator
  EXPECT_EQ(s.GetText(1), nullptr);

  // The reader hands the string block over as raw text, and CExternalStrings does the parsing.
  data::CExternalStrings strings(s.GetString());
  std::string out;
  ASSERT_EQ(strings.GetString(3, out), 1);
  EXPECT_EQ(out, "A\nB");
  ASSERT_EQ(strings.GetString(0, out), 1);
  EXPECT_EQ(out, "Z\xE9ro");

  ASSERT_NE(s.FindPath(0), nullptr);
  EXPECT_EQ(*s.FindPath(0), "Interface\\");
  EXPECT_EQ(*s.FindPath(11), "Sauvegardes\\");
  EXPECT_EQ(s.FindPath(1), nullptr);
  int kind = -1, number = 0;
  std::string value;
  ASSERT_TRUE(s.FindRef(9, kind, value, number));
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(value, "ter");
  ASSERT_TRUE(s.FindRef(13, kind, value, number));
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(number, 1);
  EXPECT_FALSE(s.FindRef(12, kind, value, number));
}

// Loading the same object twice must leave one path, not two, so the second load has to drop the
// first one's records. The folder and file are in lower case on disk while the reader asks for
// INTERF.CFG, so the lookup must ignore letter case even on a file system that doesn't.
TEST(GuiScript, ReloadStartsAfresh) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "system");
  CGuiScriptWriter w;
  ASSERT_TRUE(w.AddPaths({{0, "Interface\\"}}));
  ASSERT_TRUE(w.Write(dir / "system" / "interf.cfg"));
  CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.Load(dir.path()), 1);
  ASSERT_EQ(s.Load(dir.path()), 1);
  EXPECT_EQ(s.PathCount(), 1);
}

struct HeaderCase {
  const char* text;
  int result;
};

// The first line must match to the letter once a byte order mark and the line ending are taken
// off; a trailing blank or lower case is enough to refuse it. The last case reaches the reader as
// the two bytes 0xFF 0xFE, because a plain char pointer ends at the zero.
TEST(GuiScript, HeaderLine) {
  const HeaderCase cases[] = {
      {"INTERFACE_TORVAN\n", 1},
      {"INTERFACE_TORVAN\r\n", 1},
      {"\xEF\xBB\xBFINTERFACE_TORVAN\n", 1},
      {"  INTERFACE_TORVAN // comment\n", 0},  // the comment leaves a blank behind
      {"INTERFACE_TORVAN \n", 0},
      {"interface_torvan\n", 0},
      {"", 0},
      {"\xFF\xFE\x00\x01", 0},
  };
  for (const HeaderCase& c : cases) {
    testsupport::LogCapture log;
    CGuiScript s("INTERF.CFG");
    EXPECT_EQ(s.LoadText(c.text), c.result) << c.text;
    if (c.result == 0 && c.text[0] != '\0') {  // an empty script has no box
      ASSERT_EQ(log.boxes.size(), 1u);
      EXPECT_EQ(log.boxes[0].text, "'INTERF.CFG' is not a GUI script...");
    }
  }
}

// The file name holds printf specifiers, which must come out of the box unchanged; passing the
// name on as a format string would read arguments that are not there.
TEST(GuiScript, ErrorBoxesCarryTheProgramsName) {
  // The program name is shared by the whole process, so the old one is kept to be put back for the
  // other tests.
  const std::string previous = App_GetName();
  App_SetName("Orlo Editor");
  testsupport::LogCapture log;
  CGuiScript s("INTERF%s%n.CFG");
  EXPECT_EQ(s.LoadText("nonsense\n"), 0);
  ASSERT_EQ(log.boxes.size(), 1u);
  EXPECT_EQ(log.boxes[0].caption, "Orlo Editor");
  EXPECT_EQ(log.boxes[0].text, "'INTERF%s%n.CFG' is not a GUI script...");
  App_SetName(previous);
}

TEST(GuiScript, AnEmptyScriptGivesZeroWithoutABox) {
  // No first line at all: nothing to refuse, so no message either.
  for (const char* text : {"", "\n\n", "   \t\r\n", "// only a comment\n  // and another\n"}) {
    testsupport::LogCapture log;
    CGuiScript s("INTERF.CFG");
    EXPECT_EQ(s.LoadText(text), 0) << text;
    EXPECT_TRUE(log.boxes.empty()) << text;
  }
  testsupport::TempDir dir;
  // The same through Load: the ofstream in the braces is a temporary that closes at once and
  // leaves a file of zero length.
  std::filesystem::create_directories(dir / "System");
  { std::ofstream(dir / "System" / "INTERF.CFG"); }
  testsupport::LogCapture log;
  CGuiScript s("INTERF.CFG");
  EXPECT_EQ(s.Load(dir.path()), 0);
  EXPECT_TRUE(log.boxes.empty());
}

// Section words match in either letter case and after leading blanks, but not with a blank behind
// the colon. Three lines look like PATH sections and two of them open a record: the first takes
// IDX=1, then the IDX=2 after the failed "path: " line overwrites it.
TEST(GuiScript, SectionKeywordsAndSkippedLines) {
  testsupport::LogCapture log;
  CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.LoadText(Script("#DEF_PA_X\n"
                              "IDX=5\n"  // before the first section: ignored
                              "   \t  PATH:\n"
                              "      \n"
                              "   // only a comment\n"
                              "IDX=1 // the number\n"
                              "NAME=\"one\"\n"
                              "path: \n"  // a trailing blank: not a section keyword, ignored as a value line
                              "IDX=2\n"
                              "Path:\n"
                              "IDX=3\n"
                              "NAME=\"three\"\n"
                              "#ENDEF\n")),
            1);
  EXPECT_EQ(s.PathCount(), 2);
  EXPECT_EQ(s.FindPath(1), nullptr);  // its IDX became 2
  EXPECT_EQ(*s.FindPath(2), "one");
  EXPECT_EQ(*s.FindPath(3), "three");
  EXPECT_EQ(s.FindPath(5), nullptr);
  EXPECT_TRUE(log.Quiet());
}

struct FailCase {
  std::string body;
  const char* box;
};

// An opener that the reader does not recognise is passed over without a message, so the fault
// surfaces at the #ENDEF that has nothing to close. The last case is the reverse, a block still
// open when the text ends.
TEST(GuiScript, StructureErrors) {
  const FailCase cases[] = {
      // A set name in other letter case opens no block: its end is unexpected.
      {"#DEF_BS_ordres\nBASE:\nMAX=2\n#ENDEF\n", "GUI script: unexpected end of definition..."},
      {"#ENDEF\n", "GUI script: unexpected end of definition..."},
      {"#DEF_XX_what\n#ENDEF\n", "GUI script: unexpected end of definition..."},
      {"#DEF_RT_-1\n#ENDEF\n", "GUI script: unexpected end of definition..."},
      {"#DEF_PA_X\nPATH:\nIDX=1\n", "GUI script: unexpected end of file..."},
  };
  for (const FailCase& c : cases) {
    testsupport::LogCapture log;
    CGuiScript s("INTERF.CFG");
    EXPECT_EQ(s.LoadText(Script(c.body)), 0) << c.body;
    ASSERT_EQ(log.boxes.size(), 1u) << c.body;
    EXPECT_EQ(log.boxes[0].text, c.box);
    EXPECT_EQ(log.boxes[0].icon, platform::MbIcon::Error);
    // The box text does not say which script is at fault; the warning in the log does.
    EXPECT_TRUE(log.AnyWarningHas("INTERF.CFG"));
  }
  // What was read before the error stays.
  testsupport::LogCapture log;
  CGuiScript s("INTERF.CFG");
  EXPECT_EQ(s.LoadText(Script("#DEF_PA_X\nPATH:\nIDX=1\nNAME=\"kept\"\n")), 0);
  // The result is 0 because #ENDEF is missing, yet the path is already stored and can be found.
  EXPECT_EQ(*s.FindPath(1), "kept");
}

// Texts are numbered by their order in the script, straight across blocks. Block 9 comes first and
// gives texts 0 and 1, block 0 gives texts 2 and 3, so the number in the opener has no say. The
// last HEAD is directly followed by BODY and still opens a record.
TEST(GuiScript, StyledTextsAcrossBlocks) {
  CGuiScript s("CREDITS.CFG");
  ASSERT_EQ(s.LoadText(Script("#DEF_RT_9\nHEAD:\nINTER=1\nBODY:\nfirst\nHEAD:\nINTER=2\nBODY:\nsecond\n#ENDEF\n"
                              "#DEF_RT_0\nHEAD:\nINTER=3\nBODY:\nthird\nHEAD:\nBODY:\nfou\nrth\n#ENDEF\n")),
            1);
  ASSERT_EQ(s.GetTextCount(), 4);
  const char* bodies[] = {"first", "second", "third", "fourth"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.GetText(i)->body, bodies[i]);
  EXPECT_EQ(s.GetText(2)->inter, 3u);
}

// In the table of errors the last field holds the expected box text instead of a face name.
struct FontCase {
  const char* line;
  int style;
  unsigned size;
  const char* face;
};

// Style words add up as bits: BOLD and ITALIC make 3, UNDERLINE and STRIKEOUT together 12. NORMAL
// gives 0 even with BOLD after it, and a line without style words gives 0 too.
TEST(GuiScript, FontStatements) {
  const FontCase cases[] = {
      {"FONT=\"Arial\", 12 BOLD ITALIC", 3, 12, "Arial"},
      {"FONT=\"Arial\", 12 NORMAL BOLD", 0, 12, "Arial"},
      {"FONT=\"Arial\",9 UNDERLINE STRIKEOUT", 12, 9, "Arial"},
      {"FONT=\"Small Fonts\" , 7", 0, 7, "Small Fonts"},
  };
  for (const FontCase& c : cases) {
    testsupport::LogCapture log;
    CGuiScript s("INTERF.CFG");
    ASSERT_EQ(s.LoadText(Script(std::string("#DEF_RT_0\nHEAD:\n") + c.line + "\n#ENDEF\n")), 1);
    const ui::GuiTextRecord* t = s.GetText(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fontStyle, c.style) << c.line;
    EXPECT_EQ(t->fontSize, c.size) << c.line;
    EXPECT_EQ(t->fontFace, c.face) << c.line;
    EXPECT_TRUE(log.Quiet());
  }
  // The first line lacks its closing quote, so the face has no end. The second lacks the comma,
  // and the 12 behind the face is then not accepted as a size.
  const FontCase errors[] = {
      {"FONT=\"Arial, 12 BOLD", 0, 0, "INTERF.CFG: syntax error in 'FONT' statement:\nno matching quote found..."},
      {"FONT=\"Arial\" 12 BOLD", 0, 0, "INTERF.CFG: syntax error in 'FONT' statement:\nno size found..."},
  };
  for (const FontCase& c : errors) {
    testsupport::LogCapture log;
    CGuiScript s("INTERF.CFG");
    // A FONT error does not stop the load.
    ASSERT_EQ(s.LoadText(Script(std::string("#DEF_RT_0\nHEAD:\n") + c.line + "\nROOM=4\n#ENDEF\n")), 1);
    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, c.face);
    // ROOM stands after the faulty FONT line, so its value shows that reading went on in the same
    // record.
    EXPECT_EQ(s.GetText(0)->room, 4u);
  }
}

TEST(GuiScript, ColourLists) {
  std::string many = "COLORDEF=";
  // 300 groups are more than a text may hold; the surplus is dropped with a warning and the load
  // still succeeds.
  for (int i = 0; i < 300; ++i) many += "(1,2,3)";
  testsupport::LogCapture log;
  CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.LoadText(Script("#DEF_RT_0\nHEAD:\nCOLORDEF=(256, 511,-1) (bad) (0,0\n#ENDEF\n#DEF_RT_1\nHEAD:\n" + many +
                              "\n#ENDEF\n")),
            1);
  // Of the three groups only the first counts: (bad) has no numbers and (0,0 is not closed. For
  // the first, 256 becomes 0, 511 becomes 255 and -1 becomes 255, which is 0xFFFF00 with red in
  // the low byte.
  ASSERT_EQ(s.GetText(0)->ColourCount(), 1);
  EXPECT_EQ(s.GetText(0)->colours[0], 0xFFFF00u);  // each part taken modulo 256
  EXPECT_EQ(s.GetText(1)->ColourCount(), CGuiScript::kMaxColours);
  EXPECT_TRUE(log.AnyWarningHas("COLORDEF"));
}

// Two rules that point in opposite directions: among records with the same number the earliest is
// found, even when the later one is of the other kind, while inside one record a later VAL
// replaces an earlier one.
TEST(GuiScript, FirstReferenceWithANumberWins) {
  CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.LoadText(Script("#DEF_RF_X\nALPHA:\nIDX=4\nVAL=\"first\"\nNUM:\nIDX=4\nVAL=7\nALPHA:\nIDX=5\n"
                              "VAL=\"old\"\nVAL=\"new\"\n#ENDEF\n")),
            1);
  int kind = -1, number = 0;
  std::string text;
  ASSERT_TRUE(s.FindRef(4, kind, text, number));
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(text, "first");
  ASSERT_TRUE(s.FindRef(5, kind, text, number));
  EXPECT_EQ(text, "new");
}

// Entries open with every entry section, whatever the number of fields the
// previous entry had (a first entry with a single field used to swallow the
// second one's fields).
TEST(GuiScript, EveryEntrySectionOpensTheNextEntry) {
  CGuiScript s("INTERF.CFG");
  // MON_CLAN has no lines of its own but still uses up entry 2, so the icon of AUTRES_CLANS
  // belongs to entry 3.
  ASSERT_EQ(s.LoadText(Script("#DEF_BS_COMMANDES\nBASE:\nMAX=4\nPOSITIONS:\nPOINT=1,1\nMENU:\nICON=\"one\"\n"
                              "MESSAGES:\nICON=\"two\"\nPOS=0\nMON_CLAN:\nAUTRES_CLANS:\nICON=\"four\"\n#ENDEF\n")),
            1);
  const char* icons[] = {"one", "two", nullptr, "four"};
  for (int i = 0; i < 4; ++i) {
    std::optional<std::string> icon;
    ASSERT_TRUE(s.GetButtonValue(0, i, icon));
    if (icons[i])
      EXPECT_EQ(icon, icons[i]) << i;
    else
      EXPECT_FALSE(icon.has_value());
  }
}

// Goes past the limits of a set one after another: an entry ahead of BASE, more points and entries
// than MAX, a point with one number, and a huge MAX. These cost warnings, not a box, and the load
// still gives 1.
TEST(GuiScript, SetLimitsAreKept) {
  testsupport::LogCapture log;
  std::string body = "#DEF_BS_CONSTRUCTION\nMENU:\nICON=\"before base\"\nBASE:\nMAX=2\nPOSITIONS:\n";
  for (int i = 0; i < 5; ++i) body += "POINT=" + std::to_string(i) + "," + std::to_string(i) + "\n";
  body += "POINT=7\n";
  for (int i = 0; i < 5; ++i) body += "BAT:\nPOS=" + std::to_string(i * 1000) + "\nICON=\"b\"\n";
  body += "#ENDEF\n#DEF_BS_TABS_ORDRES\nBASE:\nMAX=100000\n#ENDEF\n";
  CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.LoadText(Script(body)), 1);
  // The entry before BASE was the set's first entry: BAT entries are 1 and up.
  const ui::GuiButtonTable* set = s.GetButtonSet(3);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->capacity, 2);
  // MAX=2 keeps the first two of the five points.
  ASSERT_EQ(s.GetSetPoints(3)->size(), 2u);
  std::optional<std::string> icon;
  ASSERT_TRUE(s.GetButtonValue(3, 1, icon));
  EXPECT_EQ(icon, "b");
  uint32_t x, y;
  // MENU took entry 0, so the first BAT is entry 1 with POS 0 and gets point (0, 0). The other
  // four BAT sections would be entries 2 to 5 and are dropped.
  ASSERT_TRUE(s.GetButtonPoint(3, 1, x, y));  // POS 0
  EXPECT_EQ(x, 0u);
  EXPECT_FALSE(s.GetButtonValue(3, 2, icon));  // beyond MAX
  // Set 1 asked for 100000 entries and is cut to the reader's own ceiling.
  EXPECT_EQ(s.GetSetCapacity(1), CGuiScript::kMaxSetCapacity);
  EXPECT_TRUE(log.AnyWarningHas("before BASE"));
  EXPECT_TRUE(log.AnyWarningHas("beyond MAX"));
  EXPECT_TRUE(log.AnyWarningHas("POINT"));
  EXPECT_TRUE(log.AnyWarningHas("MAX 100000"));
  EXPECT_TRUE(log.boxes.empty());
}

// Where char is signed, bytes from 0x80 up are negative, and a test such as "not above a space"
// would skip them as blanks. The accented first letters must survive, and so must 0xA0, while real
// spaces and tabs in front are dropped.
TEST(GuiScript, AccentedLinesKeepTheirFirstLetter) {
  CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.LoadText(Script("#DEF_RT_0\nBODY:\n\xC9quipe<EOL>\n \t\xE0 bient\xF4t\n#ENDEF\n"
                              "#DEF_ST_S\nBODY:\n\xA0STRING: 1 \"x\"\n#ENDEF\n")),
            1);
  EXPECT_EQ(s.GetText(0)->body, "\xC9quipe<EOL>\xE0 bient\xF4t");
  EXPECT_EQ(s.GetString(), "\xA0STRING: 1 \"x\"");
}

// A comma between quotes is part of the text. A single text fills the first half of a pair and
// leaves the second empty; text without its quotes gives empty values and a warning, but the entry
// itself stays.
TEST(GuiScript, ButtonTextsWithCommasAndMissingQuotes) {
  testsupport::LogCapture log;
  CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.LoadText(Script("#DEF_BS_ORDRES\nBASE:\nMAX=3\nMOVE:\nBUTTON=\"a,b\", \"c\"\nCURSOR=\"only\"\n"
                              "STOP:\nBUTTON=noquotes, \"x\nICON=\"unterminated\n#ENDEF\n")),
            1);
  std::optional<std::string> first, second;
  ASSERT_TRUE(s.GetButtonPair(2, 0, first, second));
  EXPECT_EQ(first, "a,b");
  EXPECT_EQ(second, "c");
  ASSERT_TRUE(s.GetButtonPair2(2, 0, first, second));
  EXPECT_EQ(first, "only");
  EXPECT_FALSE(second.has_value());
  ASSERT_TRUE(s.GetButtonPair(2, 1, first, second));
  EXPECT_FALSE(first.has_value());
  EXPECT_FALSE(second.has_value());
  EXPECT_TRUE(log.AnyWarningHas("quoted text expected"));
}

TEST(GuiScript, LongTokensAndBinaryBytes) {
  // 200000 characters on one line would overrun or be cut by a line buffer of fixed size.
  const std::string longText(200000, 'x');
  std::string body = "#DEF_PA_X\nPATH:\nIDX=1\nNAME=\"" + longText + "\"\n#ENDEF\n";
  body += "#DEF_RT_0\nBODY:\n" + longText + "\n";
  // Added on its own because a zero byte inside a literal would end the text there when it is
  // appended.
  body.push_back('\0');
  body += "\x01\x02\xFF\n#ENDEF\n";
  body += "#DEF_BS_ORDRES\nBASE:\nMAX=1\nY=99999999999999999999,-1\nMENU:\nPOS=-5\n#ENDEF\n";
  testsupport::LogCapture log;
  CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.LoadText(Script(body)), 1);
  EXPECT_EQ(s.FindPath(1)->size(), longText.size());
  // The next line's leading control bytes are skipped; 0xFF is text.
  EXPECT_EQ(*s.GetText(0)->body, longText + "\xFF");
  int y[3];
  ASSERT_TRUE(s.GetSetValues(2, y));
  // A number too large for 32 bits stops at 0xFFFFFFFF instead of wrapping; the cast compares the
  // bits, since an int holds them as -1.
  EXPECT_EQ(static_cast<uint32_t>(y[0]), 0xFFFFFFFFu);
  EXPECT_EQ(y[1], -1);
  uint32_t px, py;
  // POS=-5 names no point, so the entry has no position to give.
  EXPECT_FALSE(s.GetButtonPoint(2, 0, px, py));
}

// The section word in a second block must open a new record and not go on filling the last one of
// the block before; otherwise IDX=1 would overwrite IDX=0 and the first lookup would fail.
// References follow the same rule across their two blocks, even when the kind changes.
TEST(GuiScript, SecondPathBlockStartsANewRecord) {
  CGuiScript s("INTERF.CFG");
  ASSERT_EQ(s.LoadText(
                Script("#DEF_PA_A\nPATH:\nIDX=0\nNAME=\"a\"\n#ENDEF\n#DEF_PA_B\nPATH:\nIDX=1\nNAME=\"b\"\n"
                       "#ENDEF\n#DEF_RF_A\nALPHA:\nIDX=0\nVAL=\"r\"\n#ENDEF\n#DEF_RF_B\nNUM:\nIDX=1\nVAL=3\n#ENDEF\n")),
            1);
  ASSERT_NE(s.FindPath(0), nullptr);
  EXPECT_EQ(*s.FindPath(0), "a");
  EXPECT_EQ(*s.FindPath(1), "b");
  EXPECT_NE(s.FindRefRecord(0), nullptr);
  EXPECT_EQ(s.FindRefRecord(1)->number, 3);
}

TEST(GuiScript, FilesUnderTheInstallFolder) {
  testsupport::TempDir dir;
  testsupport::LogCapture log;
  CGuiScript missing("INTERF.CFG");
  EXPECT_EQ(missing.Load(dir.path()), 0);
  ASSERT_EQ(log.boxes.size(), 1u);
  // A missing file does get a box, unlike an empty one. Only the end of the message is compared,
  // not the name in front of it.
  EXPECT_NE(log.boxes[0].text.find("': file not found..."), std::string::npos);

  // A script named by data may not leave the System folder.
  CGuiScriptWriter w;
  ASSERT_TRUE(w.Write(dir / "outside.cfg"));
  CGuiScript escape("..\\outside.cfg");
  EXPECT_EQ(escape.Load(dir.path()), 0);
  CGuiScript absolute("/etc/passwd");
  EXPECT_EQ(absolute.Load(dir.path()), 0);
}

}  // namespace
