// The skins of the interface as engine images in the first archive, under
// the names the skinned controls build: the bitmap folder (the GUI script's
// path 0), a base name and ".wsk". Backgrounds, frames, buttons in their
// released (U), pressed (D) and highlighted (H) looks, check and radio boxes
// with their marks. Each area has its colours:
// menus blue and gold, start screens bronze, in-game dialogs slate, the
// interface panel stone green, message boxes dark red.
#include <cstdio>
#include <string>

#include "tools/sample/SampleStep.h"
#include "tools/sample/SkinArt.h"
#include "ui/GuiScript.h"

namespace sample {
namespace {

using namespace skin;

bool WriteSkins(const SampleContext& ctx) {
  // The folder comes from the GUI script, as the game takes it.
  ui::CGuiScript script("INTERF.CFG");
  if (script.Load(ctx.root) != 1 || !script.FindPath(0)) {
    std::fprintf(stderr, "skins: INTERF.CFG gives no bitmap folder (path 0)\n");
    return false;
  }
  SkinWriter w(ctx.archive0, *script.FindPath(0));
  bool ok = true;
  // Backgrounds.
  // The in-game menus at their sizes: the small menus, then save and load.
  ok &= w.Put("MenFond1", Background(kMen, 320, 376, 1));
  ok &= w.Put("MenFond2", Background(kMen, 464, 376, 6));
  ok &= w.Put("StrtFond", Background(kStrt, 800, 600, 2));
  ok &= w.Put("IDlgFond", Background(kIDlg, 320, 240, 3));
  ok &= w.Put("MBFond", Background(kMB, 320, 140, 4));
  const int panelHeights[3] = {480, 600, 768};
  for (int r = 0; r < 3; ++r) ok &= w.Put("ItfFond" + std::to_string(r), Background(kItf, 160, panelHeights[r], 5));
  // Frames.
  // The menus' text lists, saved-games list, folder line and name field.
  ok &= w.Put("MenBox1", Frame(kMen, 292, 264));
  ok &= w.Put("MenBox2", Frame(kMen, 432, 227));
  ok &= w.Put("MenBox3", Frame(kMen, 432, 30));
  // The start screens' games list, second list, folder lines at their sizes.
  ok &= w.Put("StrtBox1", Frame(kStrt, 698, 303));
  ok &= w.Put("StrtBox3", Frame(kStrt, 335, 303));
  ok &= w.Put("StrtBox5", Frame(kStrt, 500, 340));
  ok &= w.Put("StrtEBox", Frame(kStrt, 698, 35));
  ok &= w.Put("StrtIBox", Frame(kStrt, 698, 35));
  ok &= w.Put("StrtCBox", Frame(kStrt, 200, 24));
  ok &= w.Put("ItfHBox", Frame(kItf, 148, 82));
  // Buttons.
  // The game menu's wide buttons, the options' check and radio boxes, the rest.
  ok &= w.States(kMen, "Bt1", 200, 30, "UDH");
  ok &= w.States(kMen, "Bt2", 18, 18, "UDH");
  for (int n = 3; n <= 6; ++n) ok &= w.States(kMen, "Bt" + std::to_string(n), 120, 28, "UDH");
  // Start screens: the large and the small text button, and a third one.
  ok &= w.States(kStrt, "Bt1", 416, 46, "UDH");
  ok &= w.States(kStrt, "Bt2", 172, 35, "UDH");
  ok &= w.States(kStrt, "Bt3", 160, 32, "UDH");
  ok &= w.States(kIDlg, "Bt1", 100, 24, "UDH");
  ok &= w.States(kMB, "Bt1", 80, 24, "UD");
  ok &= w.States(kItf, "Bt1", 32, 23, "UD");
  ok &= w.States(kItf, "Bt2", 32, 25, "UD");
  ok &= w.States(kItf, "Bt3", 32, 32, "UD");
  ok &= w.Put("ItfBt3UH", Button(kItf, 32, 32, 'H'));
  ok &= w.Put("ItfBt3DH", Button(kItf, 32, 32, 'D'));
  ok &= w.States(kItf, "Bt6", 42, 42, "UD");
  for (char st : {'U', 'D'}) ok &= w.Put(std::string("IDlgClo") + st, CloseButton(kIDlg, st));
  // Check and radio boxes with their marks.
  for (const Scheme* s : {&kMen, &kStrt, &kIDlg}) {
    for (char st : {'U', 'D'}) {
      ok &= w.Put(std::string(s->area) + "Chk" + st, CheckBox(*s, st));
      ok &= w.Put(std::string(s->area) + "Rad" + st, RadioBox(*s, st));
    }
    ok &= w.Put(std::string(s->area) + "Mark", CheckMark(*s));
    ok &= w.Put(std::string(s->area) + "Dot", RadioDot(*s));
  }
  return ok;
}

const SampleStepRegistrar kSkins("interface skins", kOrderContent, WriteSkins);

}  // namespace
}  // namespace sample
