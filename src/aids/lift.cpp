// lift.cpp -- the lift panel of level 3: floor buttons, the thought cloud and the ride
#include <cstddef>
#include <string>

#include "aids/aid_flags.h"
#include "aids/hint_pointer.h"
#include "game/cell_entry.h"
#include "game/main_script.h"
#include "game/screen_ops.h"

namespace wobblix {

using screen_ops::hide;
using screen_ops::restart;
using screen_ops::show;

namespace {

constexpr int kFloors = 9;
constexpr Color kPlain{1, 0, 0, 0};
constexpr Color kChosen{1, 0, 0, 0.24f};

// Floor 9 without the key stops at the ground floor, like floor 1.
std::string arrivalCell(int floor, bool keyInserted) {
  // Floor 5 gives "096-L5". The hint's liftFloorOf reads the floor back from that sixth character,
  // so the two formats must change together.
  if (floor == 1 || (floor == 9 && !keyInserted)) return "109";
  return "096-L" + std::to_string(floor);
}

platform::Tween* fadeOf(platform::Element* e) {
  return e ? e->tween(platform::TweenKind::Alpha) : nullptr;
}

void paintFloor(MainScript& g, int floor, Color c) {
  // Floors count from 1 and LiftBtns from 0; a floor with no button in the layout is skipped.
  if (floor < 1 || static_cast<std::size_t>(floor) > g.LiftBtns.size()) return;
  platform::Element* obj = g.LiftBtns[static_cast<std::size_t>(floor - 1)].obj;
  if (platform::Button* b = obj ? obj->button() : nullptr) b->setDefaultColor(c, true);
}

}  // namespace

// Runs on entering a cell. One without lift data hides the whole panel; a lift cell shows the
// buttons unpainted and forgets the last choice, so LiftOK does nothing until a floor is pressed.
void MainScript::LiftCellEntry(const Cell& cell) {
  if (cell.lift.empty()) {
    hide(LiftBtnsObj);
    hide(LiftCloudObj);
    hide(LiftOKBtns);
    hide(LiftCloudImageObj);
    return;
  }
  show(LiftBtnsObj);
  for (int floor = 1; floor <= kFloors; ++floor) paintFloor(*this, floor, kPlain);
  lastLiftBtn = 0;
}

// Puts the panel straight into a given state, without the sound, fades or save of LiftBtn. It
// leaves lastLiftBtn as it is, and a floor outside 1 to 9 paints every button plain and keeps the
// cloud's picture.
void cell_entry::liftPanel(MainScript& g, bool panel, bool ok, bool cloud, int floor) {
  show(g.LiftBtnsObj, panel);
  show(g.LiftOKBtns, ok);
  show(g.LiftCloudObj, cloud);
  show(g.LiftCloudImageObj, cloud);
  for (int f = 1; f <= kFloors; ++f) paintFloor(g, f, f == floor ? kChosen : kPlain);
  if (floor < 1 || floor > kFloors) return;
  const auto index = static_cast<std::size_t>(floor);
  // Floor 4 shows picture 4 once liftStat[3] is set by a ride, and picture 0 before that. Floor 9
  // stays on picture 0 even after a ride.
  const bool known = floor != kFloors && index - 1 < g.liftStat.size() && g.liftStat[index - 1];
  const std::size_t picture = known ? index : 0;
  if (g.LiftCloudTexture && picture < g.LiftTextures.size())
    g.LiftCloudTexture->setTexture(g.LiftTextures[picture]);
}

void MainScript::LiftBtn(int a) {
  if (a < 1 || a > kFloors) return;
  paintFloor(*this, a, kChosen);
  PlayEffect("LiftButton");
  // Pressing the same floor twice must not reach this repaint, or it would wipe the highlight just
  // set.
  if (lastLiftBtn > 0 && lastLiftBtn != a) paintFloor(*this, lastLiftBtn, kPlain);
  lastLiftBtn = a;

  // A second choice restarts only the picture's fade, not the cloud's.
  if (LiftCloudObj == nullptr || !LiftCloudObj->shown()) {
    show(LiftCloudObj);
    show(LiftCloudImageObj);
    restart(fadeOf(LiftCloudObj));
  }
  restart(fadeOf(LiftCloudImageObj));
  show(LiftOKBtns);

  const auto index = static_cast<std::size_t>(a);
  const bool known = a != kFloors && index - 1 < liftStat.size() && liftStat[index - 1];
  const std::size_t picture = known ? index : 0;
  if (LiftCloudTexture && picture < LiftTextures.size()) LiftCloudTexture->setTexture(LiftTextures[picture]);
  SaveLevelInProgress();
}

void MainScript::l1() {
  LiftBtn(1);
}
void MainScript::l2() {
  LiftBtn(2);
}
void MainScript::l3() {
  LiftBtn(3);
}
void MainScript::l4() {
  LiftBtn(4);
}
void MainScript::l5() {
  LiftBtn(5);
}
void MainScript::l6() {
  LiftBtn(6);
}
void MainScript::l7() {
  LiftBtn(7);
}
void MainScript::l8() {
  LiftBtn(8);
}
void MainScript::l9() {
  LiftBtn(9);
}

// A ride skips the usual cell entry: the arrival cells hold only a next link,
// through which the normal transition takes over again.
void MainScript::LiftOK() {
  // Copied first, because lastLiftBtn is reset below, before the destination is worked out.
  const int b = lastLiftBtn;
  if (b < 1 || b > kFloors) return;  // OK is offered only after a floor press
  hide(LiftCloudObj);
  hide(LiftCloudImageObj);
  hide(LiftOKBtns);
  hide(LiftBtnsObj);
  lastLiftBtn = 0;

  // A flag that is absent counts as a key not inserted.
  const bool* key = flagsDic.find(aid_flags::kKeyInserted);
  const bool keyInserted = key != nullptr && *key;
  if (static_cast<std::size_t>(b - 1) < liftStat.size()) liftStat[static_cast<std::size_t>(b - 1)] = true;
  const std::string dest = arrivalCell(b, keyInserted);

  // Every ride takes the key out; riding anywhere but up sends the player
  // back for it, so the two steps that insert it count as undone.
  if (keyInserted) {
    // With the key in, floor 9 leads to "096-L9" and both key points stand; floor 5 leads to
    // "096-L5" and clears them, so HelpGeneratePath can again choose them as targets. A running
    // hint stops, since its route no longer fits.
    flagsDic.set(aid_flags::kKeyInserted, false);
    if (dest != "096-L9") {
      keyPointsDic.set("138", false);
      keyPointsDic.set("120", false);
      if (isHelping) {
        hint::hidePointer(*this);
        isHelping = false;
      }
    }
  }

  // Floor 1 and floor 9 without the key both arrive at "109" and share its sound.
  PlayEffect(dest != "109" ? "LiftGO" : "121");

  const Cell* cell = CellsDic.find(dest);
  if (cell == nullptr) {
    LogFault("lift", "no arrival cell " + dest);
    return;
  }
  const platform::Texture* const* picture = LvlTexturesDic.find(cell->texture.str());
  const platform::Texture* texture = picture ? *picture : nullptr;
  // The new picture goes to whichever layer is not current, then T1's alpha alone makes the
  // change: forward to reveal T2, backward to bring T1 back.
  if (T1on) {
    if (T2) T2->setTexture(texture);
    T1on = false;
    if (T1TweenAlpha) {
      T1TweenAlpha->setEnabled(true);
      T1TweenAlpha->playForward();
    }
  } else {
    if (T1) T1->setTexture(texture);
    T1on = true;
    if (T1TweenAlpha) {
      T1TweenAlpha->setEnabled(true);
      T1TweenAlpha->playBackward();
    }
  }
  // Set before the updates and the save below, which must work on the arrival cell.
  CurrCell = dest;

  if (cell->showSkin) {
    skin = "Boy";
    if (TBoy) {
      const platform::Texture* const* boy = LvlTexturesDic.find("Boy");
      TBoy->setTexture(boy ? *boy : nullptr);
      TBoy->element().setShown(true);
    }
  } else if (TBoy) {
    TBoy->element().setShown(false);
  }

  LevelShowedItemsUpdate();
  UpdateBtns(CurrCell.str());
  // Only moves the pointer, to the next link's spot, and leaves its fade alone; a hint dropped
  // above is skipped.
  if (isHelping) hint::place(*this, hint::kNextSpot);
  SaveLevelInProgress();
}

}  // namespace wobblix
