#pragma once
// The parts of the sample GUI scripts that the interface toolkit and the
// interface panel read: the four button sets and the styled texts of
// INTERF.CFG, and the two scripts its references name (the panel's help
// text and the credits).
#include <filesystem>
#include <vector>

#include "data/GuiScriptWriter.h"

namespace sample {

std::vector<data::CGuiScriptWriter::ButtonSet> SampleButtonSets();
std::vector<data::CGuiScriptWriter::StyledText> SampleStyledTexts();
// Writes PANNEAU.CFG and CREDITS.CFG into the System folder; false after a message.
bool WriteCompanionScripts(const std::filesystem::path& systemFolder);

}  // namespace sample
