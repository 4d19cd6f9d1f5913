#pragma once
// The parts of the sample GUI scripts that the interface toolkit and the
// interface panel read: the four button sets and the styled texts of
// INTERF.CFG, and the two scripts its references name (the panel's help
// text and the credits).
#include <filesystem>
#include <vector>

#include "data/GuiScriptWriter.h"
#include "tools/sample/PanelGlyphs.h"

namespace sample {

// An icon a button set names, with the pictogram it shows.
struct PanelIcon {
  int set;           // 0 commands, 1 tabs, 2 orders, 3 the sub-page's own buttons
  const char* name;  // the ICON text
  glyph::Glyph glyph;
};

std::vector<data::CGuiScriptWriter::ButtonSet> SampleButtonSets();
std::vector<data::CGuiScriptWriter::StyledText> SampleStyledTexts();
// The ICON texts of the button sets, in set and entry order.
std::vector<PanelIcon> SamplePanelIcons();
// Writes PANNEAU.CFG and CREDITS.CFG into the System folder; false after a message.
bool WriteCompanionScripts(const std::filesystem::path& systemFolder);

}  // namespace sample
