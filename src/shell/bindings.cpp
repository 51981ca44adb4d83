// bindings.cpp -- binds every screen field of the controller to the layout
#include <string>
#include <type_traits>
#include <variant>

#include "game/main_script.h"
#include "game/screen_ops.h"

namespace wobblix {

using platform::TweenKind;

namespace {

using M = MainScript;
using Field = std::variant<
    platform::Element * M::*, platform::Picture * M::*, platform::Sprite * M::*, platform::Button * M::*,
    platform::Tween * M::*, platform::ScrollView * M::*, platform::ScrollPanel * M::*, platform::Label * M::*,
    platform::AudioSource * M::*, const platform::Clip * M::*, std::vector<const platform::Texture*> M::*,
    std::vector<const platform::Clip*> M::*, std::vector<platform::Element*> M::*, std::vector<bool> M::*>;

// One row of the binding table: a layout name beside a pointer to the controller member that
// receives what is found. The member's type, kept as the variant's alternative, selects both the
// lookup in BindScreen and the conversion in BoundElements, so a row needs no type tag of its own.
// Rows hold no controller state; each use applies the pointer to the current object with this->*f.
struct Binding {
  // The compiler checks the member on the right of a row but not this text, so a misspelt name
  // still builds and only matters when the screen is asked for it. BoundElements hands the name
  // out as a view, which stays valid because the table's names are string literals.
  const char* name;
  // Deduced from the &MainScript:: expression in the row, so a member whose type is missing from
  // the variant does not compile. A new kind of field needs an alternative there and a matching
  // branch in BindScreen.
  Field field;
  // Position, scale and alpha tweens share one C++ type, so the member pointer cannot tell them
  // apart and the row has to say which is wanted. A row that leaves this out asks for an alpha
  // tween: dropping it from GUI_Sprite_Menu_Pos would still compile, but would request the wrong
  // kind.
  TweenKind tween = TweenKind::Alpha;  // tween fields only
};

// Every screen field, by the name the layout binds it under. Titems, Audio,
// the level texture lists and the two plain values are bound by hand below.
const Binding kBindings[] = {
    // Main menu and chrome.
    {"GUI_Sprite_Menu", &MainScript::GUI_Sprite_Menu},
    {"GUI_Sprite_Menu_Pos", &MainScript::GUI_Sprite_Menu_Pos, TweenKind::Position},
    {"GUI_Sprite_Menu_Scale", &MainScript::GUI_Sprite_Menu_Scale, TweenKind::Scale},
    {"GUI_Sprite_Menu_1_Alpha", &MainScript::GUI_Sprite_Menu_1_Alpha, TweenKind::Alpha},
    {"GUI_Sprite_Menu_2_Alpha", &MainScript::GUI_Sprite_Menu_2_Alpha, TweenKind::Alpha},
    {"GUI_Sprite_Menu_3_Alpha", &MainScript::GUI_Sprite_Menu_3_Alpha, TweenKind::Alpha},
    {"GUI_RightTop_Buttons", &MainScript::GUI_RightTop_Buttons},
    {"GUI_Sprite_Paper_512", &MainScript::GUI_Sprite_Paper_512},
    {"GUI_TBIG_GUI", &MainScript::GUI_TBIG_GUI},
    {"ButtonFlag", &MainScript::ButtonFlag},
    {"ButtonFlagSprite", &MainScript::ButtonFlagSprite},
    {"GUI_Sprite_Wait", &MainScript::GUI_Sprite_Wait},
    {"BtnSound3Obj", &MainScript::BtnSound3Obj},
    {"BtnSound3Sprite", &MainScript::BtnSound3Sprite},
    {"BtnSound4Obj", &MainScript::BtnSound4Obj},
    {"BtnSound4Sprite", &MainScript::BtnSound4Sprite},
    {"GUI_Sprite_GlowInner", &MainScript::GUI_Sprite_GlowInner},
    {"BtnContinueObj", &MainScript::BtnContinueObj},
    // Level select.
    {"GUI_Sprite_LevelSelect", &MainScript::GUI_Sprite_LevelSelect},
    {"GUI_Sprite_LevelSelect_Alpha", &MainScript::GUI_Sprite_LevelSelect_Alpha, TweenKind::Alpha},
    {"GUI_Sprite_LevelSelect_Pos", &MainScript::GUI_Sprite_LevelSelect_Pos, TweenKind::Position},
    {"GUI_Sprite_LevelSelect_Scale", &MainScript::GUI_Sprite_LevelSelect_Scale, TweenKind::Scale},
    {"GUI_Level_Sprite_2", &MainScript::GUI_Level_Sprite_2},
    {"GUI_Level_Sprite_3", &MainScript::GUI_Level_Sprite_3},
    {"GUI_Level_Sprite_4", &MainScript::GUI_Level_Sprite_4},
    {"GUI_Level_Sprite_2lock", &MainScript::GUI_Level_Sprite_2lock},
    {"GUI_Level_Sprite_3lock", &MainScript::GUI_Level_Sprite_3lock},
    {"GUI_Level_Sprite_4lock", &MainScript::GUI_Level_Sprite_4lock},
    {"GUI_BtnLvl2Obj", &MainScript::GUI_BtnLvl2Obj},
    {"GUI_BtnLvl3Obj", &MainScript::GUI_BtnLvl3Obj},
    {"GUI_BtnLvl4Obj", &MainScript::GUI_BtnLvl4Obj},
    {"GUI_Level_Sprite_1", &MainScript::GUI_Level_Sprite_1},
    {"GUI_Sprite_Levels", &MainScript::GUI_Sprite_Levels},
    // Scene view.
    {"T1", &MainScript::T1},
    {"T2", &MainScript::T2},
    {"T1obj", &MainScript::T1obj},
    {"T2obj", &MainScript::T2obj},
    {"T1TweenAlpha", &MainScript::T1TweenAlpha, TweenKind::Alpha},
    {"TBoy", &MainScript::TBoy},
    {"FONobjs", &MainScript::FONobjs},
    {"TActiveItem", &MainScript::TActiveItem},
    {"LevelCompleteSpriteObj", &MainScript::LevelCompleteSpriteObj},
    {"LocalizedLevelItem", &MainScript::LocalizedLevelItem},
    {"LocalizedLevelItem2", &MainScript::LocalizedLevelItem2},
    {"LocalizedLevelItem3", &MainScript::LocalizedLevelItem3},
    // Action, next and pick-up buttons.
    {"BtnsObj", &MainScript::BtnsObj},
    {"BtnNext", &MainScript::BtnNext},
    {"BtnPickUp", &MainScript::BtnPickUp},
    {"BtnPickUp2", &MainScript::BtnPickUp2},
    {"BtnPickUp3", &MainScript::BtnPickUp3},
    {"BtnPickUp4", &MainScript::BtnPickUp4},
    {"PickUp_UIButton", &MainScript::PickUp_UIButton},
    {"PickUp_UIButton2", &MainScript::PickUp_UIButton2},
    {"PickUp_UIButton3", &MainScript::PickUp_UIButton3},
    {"PickUp_UIButton4", &MainScript::PickUp_UIButton4},
    // Inventory bar, thought bubble, active object.
    {"BtnsItemObj", &MainScript::BtnsItemObj},
    {"BtnThink", &MainScript::BtnThink},
    {"ThinkObj1", &MainScript::ThinkObj1},
    {"ThinkObj2", &MainScript::ThinkObj2},
    {"ThinkSprite", &MainScript::ThinkSprite},
    {"BtnActiveItems", &MainScript::BtnActiveItems},
    {"Think_UIButton4", &MainScript::Think_UIButton4},
    // Level top bar.
    {"BtnLevelExitObj", &MainScript::BtnLevelExitObj},
    {"BtnSoundObj", &MainScript::BtnSoundObj},
    {"musicOffSprite", &MainScript::musicOffSprite},
    {"BtnSound2Obj", &MainScript::BtnSound2Obj},
    {"BtnSound2Sprite", &MainScript::BtnSound2Sprite},
    {"BtnSoundSprite", &MainScript::BtnSoundSprite},
    {"BtnHelpObj", &MainScript::BtnHelpObj},
    {"BtnHelpUIButton", &MainScript::BtnHelpUIButton},
    {"BtnHelp", &MainScript::BtnHelp},
    {"HelpRing", &MainScript::HelpRing},
    {"BtnRateObj", &MainScript::BtnRateObj},
    {"BtnShareObj", &MainScript::BtnShareObj},
    // Panels.
    {"ExitPanelObj", &MainScript::ExitPanelObj},
    {"ExitPanelTweenAlpha", &MainScript::ExitPanelTweenAlpha, TweenKind::Alpha},
    {"ExitPanelTweenScale", &MainScript::ExitPanelTweenScale, TweenKind::Scale},
    {"ExitPanelLabel", &MainScript::ExitPanelLabel},
    {"Exit2PanelObj", &MainScript::Exit2PanelObj},
    {"Exit2PanelTweenAlpha", &MainScript::Exit2PanelTweenAlpha, TweenKind::Alpha},
    {"Exit2PanelTweenScale", &MainScript::Exit2PanelTweenScale, TweenKind::Scale},
    {"LanguagePanelObj", &MainScript::LanguagePanelObj},
    {"LanguagePanelTweenAlpha", &MainScript::LanguagePanelTweenAlpha, TweenKind::Alpha},
    {"LanguagePanelTweenScale", &MainScript::LanguagePanelTweenScale, TweenKind::Scale},
    {"LanguageMarkObj", &MainScript::LanguageMarkObj},
    {"LanguageBtns", &MainScript::LanguageBtns},
    {"RatePanelObj", &MainScript::RatePanelObj},
    {"RatePanelTweenAlpha", &MainScript::RatePanelTweenAlpha, TweenKind::Alpha},
    {"RatePanelTweenScale", &MainScript::RatePanelTweenScale, TweenKind::Scale},
    {"SharePanelObj", &MainScript::SharePanelObj},
    {"SharePanelTweenAlpha", &MainScript::SharePanelTweenAlpha, TweenKind::Alpha},
    {"SharePanelTweenScale", &MainScript::SharePanelTweenScale, TweenKind::Scale},
    {"SharePanel_BtnNo", &MainScript::SharePanel_BtnNo},
    {"SharePanel_BtnOk", &MainScript::SharePanel_BtnOk},
    {"SharePanel_Label", &MainScript::SharePanel_Label},
    {"SharePanel_Wait", &MainScript::SharePanel_Wait},
    {"ShareBannerPanel", &MainScript::ShareBannerPanel},
    {"HelpPanelObj", &MainScript::HelpPanelObj},
    {"HelpPanelTweenScale", &MainScript::HelpPanelTweenScale, TweenKind::Scale},
    {"HelpPanelTweenAlpha", &MainScript::HelpPanelTweenAlpha, TweenKind::Alpha},
    {"HelpPlsTexture", &MainScript::HelpPlsTexture},
    {"HelpTextures", &MainScript::HelpTextures},
    {"HelpNoWifi", &MainScript::HelpNoWifi},
    {"HelpNoObj", &MainScript::HelpNoObj},
    {"HelpOkObj", &MainScript::HelpOkObj},
    {"HelpOk2Obj", &MainScript::HelpOk2Obj},
    {"HelpText", &MainScript::HelpText},
    {"HelpPanelObj2_Share", &MainScript::HelpPanelObj2_Share},
    {"HelpPanel2_Share_TweenAlpha", &MainScript::HelpPanel2_Share_TweenAlpha, TweenKind::Alpha},
    {"HelpPanel2_Share_TweenScale", &MainScript::HelpPanel2_Share_TweenScale, TweenKind::Scale},
    {"HelpPls2_ShareTexture", &MainScript::HelpPls2_ShareTexture},
    {"Help2_Share_NoObj", &MainScript::Help2_Share_NoObj},
    {"Help2_Share_OkObj", &MainScript::Help2_Share_OkObj},
    // Hint pointer; its tweens are taken from it by the start step.
    {"HelperTrans", &MainScript::HelperTrans},
    // Lift panel.
    {"LiftBtnsObj", &MainScript::LiftBtnsObj},
    {"LiftOKBtns", &MainScript::LiftOKBtns},
    {"LiftCloudObj", &MainScript::LiftCloudObj},
    {"LiftCloudImageObj", &MainScript::LiftCloudImageObj},
    {"LiftCloudTexture", &MainScript::LiftCloudTexture},
    {"LiftTextures", &MainScript::LiftTextures},
    {"liftStat", &MainScript::liftStat},
    // Credits and ending credits.
    {"CreditsObj", &MainScript::CreditsObj},
    {"scrollView", &MainScript::scrollView},
    {"scrollViewPanel", &MainScript::scrollViewPanel},
    {"EndingCreditsObj", &MainScript::EndingCreditsObj},
    {"EndingCreditsObjTweenAlpha", &MainScript::EndingCreditsObjTweenAlpha, TweenKind::Alpha},
    {"EndingCreditsFonObj", &MainScript::EndingCreditsFonObj},
    {"scrollView2", &MainScript::scrollView2},
    {"scrollViewPanel2", &MainScript::scrollViewPanel2},
    {"scrollView2TweenAlpha", &MainScript::scrollView2TweenAlpha, TweenKind::Alpha},
    {"ButtonCreditsEndObj", &MainScript::ButtonCreditsEndObj},
    // Audio.
    {"mus0", &MainScript::mus0},
    {"mus1", &MainScript::mus1},
    {"mus2", &MainScript::mus2},
    {"mus3", &MainScript::mus3},
    {"mus4", &MainScript::mus4},
    {"sound1", &MainScript::sound1},
    {"sound2", &MainScript::sound2},
    {"soundA", &MainScript::soundA},
    {"soundB", &MainScript::soundB},
    {"soundLoop", &MainScript::soundLoop},
    {"sounds", &MainScript::sounds},
    {"soundsAll", &MainScript::soundsAll},
    // Textures.
};

// Joins several lambdas into one callable for std::visit by inheriting from each of them. The
// using declaration puts all their call operators into one overload set; without it, the call
// would be ambiguous between the bases.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
// Deduction guide that lets Overload be written with just its list of lambdas, whose types cannot
// be spelled out. C++17 needs it for such an aggregate; C++20 can deduce the types without it.
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

// Fills the controller's fields from its screen: first the table rows, then the fields whose shape
// does not fit a row, and last it hands back the errors the screen reports. A lookup result is
// stored as it comes, null or empty included, so the caller has to look at the returned list.
// Binding again overwrites the table's fields rather than adding to them.
std::vector<std::string> MainScript::BindScreen() {
  platform::Screen& s = screen;
  for (const Binding& b : kBindings) {
    // The type of the member pointer picks the branch, and the branch picks the lookup. The row
    // GUI_Sprite_Menu_Pos, for example, ends as s.tween("GUI_Sprite_Menu_Pos",
    // TweenKind::Position), while liftStat goes through s.bools. There is no catch-all branch on
    // purpose of type checking: an alternative added to Field without a branch here stops the
    // build instead of leaving its fields unbound.
    std::visit(Overload{
                   [&](platform::Element* M::*f) { this->*f = s.element(b.name); },
                   [&](platform::Picture* M::*f) { this->*f = s.picture(b.name); },
                   [&](platform::Sprite* M::*f) { this->*f = s.sprite(b.name); },
                   [&](platform::Button* M::*f) { this->*f = s.button(b.name); },
                   [&](platform::Tween* M::*f) { this->*f = s.tween(b.name, b.tween); },
                   [&](platform::ScrollView* M::*f) { this->*f = s.scrollView(b.name); },
                   [&](platform::ScrollPanel* M::*f) { this->*f = s.scrollPanel(b.name); },
                   [&](platform::Label* M::*f) { this->*f = s.label(b.name); },
                   [&](platform::AudioSource* M::*f) { this->*f = s.audio(b.name); },
                   [&](const platform::Clip* M::*f) { this->*f = s.clip(b.name); },
                   [&](std::vector<const platform::Texture*> M::*f) { this->*f = s.textures(b.name); },
                   [&](std::vector<const platform::Clip*> M::*f) { this->*f = s.clips(b.name); },
                   [&](std::vector<platform::Element*> M::*f) { this->*f = s.elements(b.name); },
                   [&](std::vector<bool> M::*f) { this->*f = s.bools(b.name); },
               },
               b.field);
  }
  // Each entry is a pair made from one element, which no alternative of Field can hold. The list
  // is appended to below, so it has to be emptied first or a second binding would double it.
  Titems.clear();
  // A null element still adds an entry, with both its pointers null. Skipping it would shift the
  // later items, and the list is read by index, as in ClearForMainMenu, so place i must stay the
  // layout's place i.
  for (platform::Element* e : s.elements("Titems")) Titems.push_back(TItem{e ? e->picture() : nullptr, e});
  // Audio may be left unbound: the wake step then takes the controller's own.
  Audio = s.optionalAudio("Audio");
  // The layout counts levels from 1 and the arrays from 0: n = 0 reads Lvl1_textures and
  // Lvl1_item_textures, n = 3 reads Lvl4_textures and Lvl4_item_textures. Code that has a level
  // number must subtract one before it indexes either array.
  for (int n = 0; n < 4; ++n) {
    LvlTextures[n] = s.textures("Lvl" + std::to_string(n + 1) + "_textures");
    LvlItemTextures[n] = s.textures("Lvl" + std::to_string(n + 1) + "_item_textures");
  }
  // Components the layout names but the game does not drive.
  (void)s.value("shareAppScript");
  (void)s.value("atlas");
  // Asked for only after the last lookup, the two discarded ones above included, so that the list
  // can cover everything requested in this pass. A lookup added to this method belongs above this
  // line.
  return s.bindingErrors();
}

// Lists the table's fields that stand for something with an element, in table order, each under
// its layout name. It reads the fields as they are now, so it is of use only after BindScreen has
// filled them. Titems, Audio and the level texture lists are not in the table and so do not appear
// here. Nothing removes duplicates: two fields that lead to the same element give two entries.
std::vector<std::pair<std::string_view, platform::Element*>> MainScript::BoundElements() const {
  std::vector<std::pair<std::string_view, platform::Element*>> out;
  for (const Binding& b : kBindings) {
    // Element fields are taken as they are, and pictures, sprites, buttons, scroll parts and
    // labels are traced to their element. Tweens, audio sources, clips and the lists fall to the
    // generic branch, which loses to an exact match and so catches only what has no branch of its
    // own. Its return type is spelled out because std::visit needs one common type and a bare
    // nullptr would deduce another. Unlike in BindScreen, a new alternative of Field compiles here
    // without a branch and is silently left out.
    platform::Element* e =
        std::visit(Overload{
                       [&](platform::Element* M::*f) { return this->*f; },
                       [&](platform::Picture* M::*f) { return screen_ops::elementOf(this->*f); },
                       [&](platform::Sprite* M::*f) { return screen_ops::elementOf(this->*f); },
                       [&](platform::Button* M::*f) { return screen_ops::elementOf(this->*f); },
                       [&](platform::ScrollView* M::*f) { return screen_ops::elementOf(this->*f); },
                       [&](platform::ScrollPanel* M::*f) { return screen_ops::elementOf(this->*f); },
                       [&](platform::Label* M::*f) { return screen_ops::elementOf(this->*f); },
                       [&](auto) -> platform::Element* { return nullptr; },
                   },
                   b.field);
    // Null stands both for a field with nothing bound and for a kind that has no element, so
    // callers receive only pointers they can follow.
    if (e != nullptr) out.emplace_back(b.name, e);
  }
  return out;
}

}  // namespace wobblix
