// The information panel's per-frame refresh: each element compares its
// values with the cached ones and repaints only on a change.
#include "data/ExternalStrings.h"
#include "platform/Clock.h"
#include "screens/InfoPanel.h"
#include "world/GameMap.h"
#include "world/GameObject.h"

namespace {
constexpr platform::Rect kCreatureStatsBox{6, 47, 6 + 148 - 20, 82};
// The right edge, 138, is where the last text column of DrawBoatStats ends: 94 + 44.
constexpr platform::Rect kBoatStatsBox{50, 47, 50 + 88, 82};
constexpr platform::Rect kFightClear{108, 57, 146, 69};
// Takes in the 72-pixel column for the amount or number as well as the picture, for DrawResource
// and DrawSummary alike.
constexpr platform::Rect kResourceArea{2, 18, 2 + 72 + 72, 80};
}  // namespace

// Compares part by part, so a new renown repaints its own box and nothing else. In each part the
// value is stored first, because DrawClanPart reads values_, and the box is restored before
// drawing so that the old content does not show through. A change of hasClan alone is stored
// without a repaint.
bool CInfoPanel::RefreshClan(const InfoPanelValues& n) {
  InfoPanelValues& v = values_;
  bool changed = false;
  v.hasClan = n.hasClan;
  if (n.blazon != v.blazon) {
    v.blazon = n.blazon;
    RestoreRect(kBlazonBox);
    DrawClanPart(true, false, false);
    changed = true;
  }
  if (n.renown != v.renown || n.clanColour != v.clanColour) {
    v.renown = n.renown, v.clanColour = n.clanColour;
    RestoreRect(kRenownBox);
    DrawClanPart(false, true, false);
    changed = true;
  }
  if (n.attitude != v.attitude || n.marks != v.marks || n.alliance != v.alliance) {
    v.attitude = n.attitude, v.marks = n.marks, v.alliance = n.alliance;
    RestoreRect(kMarksBox);
    DrawClanPart(false, false, true);
    changed = true;
  }
  return changed;
}

bool CInfoPanel::RefreshLife(const InfoPanelValues& n) {
  if (n.life == values_.life) return false;
  values_.life = n.life;
  // No restore is needed, as DrawBar paints the frame and the fill over the old bar.
  DrawBar(kLifeBar, n.life, kLifeColour, true);
  return true;
}

bool CInfoPanel::RefreshAction(const InfoPanelValues& n) {
  if (n.actionIcon == values_.actionIcon && n.actionIsItem == values_.actionIsItem) return false;
  values_.actionIcon = n.actionIcon, values_.actionIsItem = n.actionIsItem;
  RestoreRect(kActionBox);
  DrawActionIcon();
  return true;
}

bool CInfoPanel::RefreshOrder(const InfoPanelValues& n) {
  if (n.orderIcon == values_.orderIcon) return false;
  values_.orderIcon = n.orderIcon;
  RestoreRect(kOrderBox);
  DrawOrderIcon();
  return true;
}

bool CInfoPanel::RefreshCreatureStats(const InfoPanelValues& n) {
  if (n.stats == values_.stats) return false;
  values_.stats = n.stats;
  RestoreRect(kCreatureStatsBox);
  DrawCreatureStats();
  return true;
}

bool CInfoPanel::RefreshMana(const InfoPanelValues& n) {
  if (n.mana == values_.mana) return false;
  values_.mana = n.mana;
  // The bar has to vanish, so its whole frame is restored: the inner size plus one pixel on each
  // side, so 4 by 30 clears 6 by 32.
  if (n.mana < 0) {
    const platform::Size frame{manaInner_.width + 2, manaInner_.height + 2};
    RestoreRect(platform::Rect::FromSize(kManaBar.x, kManaBar.y, frame.width, frame.height));
  } else {
    DrawManaBar(kManaBar, n.mana, kManaColour);
  }
  return true;
}

bool CInfoPanel::RefreshResource(const InfoPanelValues& n) {
  if (n.remaining == values_.remaining && n.total == values_.total) return false;
  // The progress is stored along with the amounts but does not cause a repaint by itself.
  values_.remaining = n.remaining, values_.total = n.total, values_.progress = n.progress;
  RestoreRect(kResourceArea);
  DrawResource(kInfoResource);
  return true;
}

bool CInfoPanel::RefreshBuilding(const InfoPanelValues& n, int layout) {
  bool changed = false;
  // hasWorkers counts in the producing layout alone, since DrawCollector ignores it in the others.
  if (n.producing != values_.producing || (layout == kInfoProducingBuilding && n.hasWorkers != values_.hasWorkers)) {
    values_.producing = n.producing, values_.hasWorkers = n.hasWorkers;
    RestoreRect(kCollectorClear);
    DrawCollector(layout);
    changed = true;
  }
  if (layout == kInfoProducingBuilding && n.progress != values_.progress) {
    values_.progress = n.progress;
    DrawBar(kProgressBar, n.progress, kProgressColour, true);
    changed = true;
  }
  return changed;
}

bool CInfoPanel::RefreshBoatStats(const InfoPanelValues& n) {
  InfoPanelValues& v = values_;
  if (n.ranged == v.ranged && n.magic == v.magic && n.antiMagic == v.antiMagic && n.armour == v.armour) return false;
  v.ranged = n.ranged, v.magic = n.magic, v.antiMagic = n.antiMagic, v.armour = n.armour;
  RestoreRect(kBoatStatsBox);
  DrawBoatStats();
  return true;
}

bool CInfoPanel::RefreshYield(const InfoPanelValues& n) {
  if (n.yieldItem == values_.yieldItem && n.yieldTotal == values_.yieldTotal) return false;
  values_.yieldItem = n.yieldItem, values_.yieldTotal = n.yieldTotal;
  RestoreRect(kYieldBox);
  DrawYield();
  return true;
}

bool CInfoPanel::RefreshFightStat(const InfoPanelValues& n) {
  if (n.attackSum == values_.attackSum) return false;
  values_.attackSum = n.attackSum;
  // The number reaches past the icon's box: its whole row is cleared.
  RestoreRect(kFightClear);
  DrawFightStat();
  return true;
}

// Takes the panel through three stages once nothing is selected. While latched, the old content
// stays until more than kLingerMs has passed since lostTime_; then the title and object are
// dropped and emptyTime_ starts a second wait of the same length. After that the summary appears,
// and from then on it is repainted when its season or number changes. The first two transitions
// ask for a full draw.
bool CInfoPanel::RefreshNothing(bool& fullAsked) {
  const uint32_t now = platform::TickCount();
  if (latch_) {
    if (now - lostTime_ <= kLingerMs) return false;
    title_.clear();
    latch_ = false;
    shown_ = nullptr;
    emptyTime_ = now;
    fullAsked = true;
    return true;
  }
  if (summaryShown_) {
    // Computed into a copy so that the new summary can be compared with the one on screen.
    InfoPanelValues n = values_;
    ComputeSummary(n);
    if (n.season == values_.season && n.number == values_.number) return false;
    values_.season = n.season, values_.number = n.number;
    RestoreRect(kResourceArea);
    DrawSummary();
    return true;
  }
  if (now - emptyTime_ <= kLingerMs) return false;
  const std::string* text = data::ExternalStrings() ? data::ExternalStrings()->Find(kInfoSummaryTitleString) : nullptr;
  title_ = text ? *text : std::string();
  ComputeSummary(values_);
  summaryShown_ = true;
  fullAsked = true;
  return true;
}

// Updates the progress bar alone, straight from the shown object and without its frame. It sets no
// clip or zoom and does not blit; a result of 1 tells the caller that the back buffer changed.
int CInfoPanel::RefreshProgress() {
  if (!shown_ || shown_->secondBar == values_.progress) return 0;
  values_.progress = shown_->secondBar;
  DrawBar(kProgressBar, values_.progress, kProgressColour, false);
  return 1;
}

void CInfoPanel::Redraw(int full, int blit) {
  if (full) {
    Draw(blit);
    return;
  }
  if (!used_) return;
  bool changed = false, fullAsked = false;
  {
    // The scope closes before the end of the method, so the clip and zoom are back to their old
    // state when Draw opens its own scope or BlitToParent runs.
    DrawScope scope(*this);
    if (layout_ == kInfoNothing) {
      changed = RefreshNothing(fullAsked);
    } else if (shown_) {
      InfoPanelValues n = Compute(layout_, shown_);
      switch (layout_) {
        case kInfoCreature:
          // The |= form runs every refresh in the list; a short-circuiting || would skip the rest
          // after the first change.
          changed |= RefreshClan(n);
          changed |= RefreshLife(n);
          changed |= RefreshAction(n);
          changed |= RefreshOrder(n);
          changed |= RefreshCreatureStats(n);
          changed |= RefreshMana(n);
          break;
        case kInfoResource:
          changed |= RefreshResource(n);
          break;
        case kInfoBuilding:
        case kInfoProducingBuilding:
          changed |= RefreshClan(n);
          changed |= RefreshLife(n);
          changed |= RefreshBuilding(n, layout_);
          break;
        case kInfoBoat:
          changed |= RefreshClan(n);
          changed |= RefreshLife(n);
          changed |= RefreshBoatStats(n);
          // BoatMana gets values_, which by now holds the stats that RefreshBoatStats has just
          // stored. Its result replaces the mana from Compute before the comparison.
          n.mana = BoatMana(shown_, values_);
          changed |= RefreshMana(n);
          break;
        case kInfoDomestic:
          changed |= RefreshClan(n);
          changed |= RefreshLife(n);
          changed |= RefreshAction(n);
          changed |= RefreshOrder(n);
          changed |= RefreshYield(n);
          break;
        case kInfoWild:
          changed |= RefreshLife(n);
          changed |= RefreshYield(n);
          break;
        case kInfoFighter:
          changed |= RefreshFightStat(n);
          changed |= RefreshLife(n);
          changed |= RefreshYield(n);
          break;
        // kInfoManagedResource ends up here: its picture depends on the shown type alone, so there
        // is no value to compare.
        default:
          break;
      }
    }
  }
  if (fullAsked)
    Draw(blit);
  else if (changed && blit)
    BlitToParent();
}
