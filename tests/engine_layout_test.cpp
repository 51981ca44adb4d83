// engine_layout_test.cpp -- a broken layout is refused with one message naming the file and the fault
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/headless/headless_audio.h"
#include "engine/layout.h"
#include "engine/layout_screen.h"
#include "engine_test_util.h"
#include "host/headless_game.h"

namespace wobblix::engine {
namespace {

using HeadlessGame = host::HeadlessGame;

using nlohmann::json;
using testing::readText;
using testing::shippedAssets;
using testing::TempDir;
using testing::writeText;

// Feeds layout JSON to the engine and checks either the exact refusal message or the scene,
// bindings and settings that come of it. The first half loads text straight through loadLayoutText
// against an AssetRegistry and a HeadlessAudio; the second edits a copy of the shipped layout and
// starts a headless game on it, which reaches faults that show when the game asks for its
// bindings. A loaded layout is read through its scene or through a LayoutScreen, which hands out
// bindings by name and kind and notes the requests that fail. Messages are compared whole, so a
// change of wording in the engine has to be made here as well.
struct Loaded {
  std::unique_ptr<Layout> layout;
  std::string error;
};

// GoogleTest makes a new fixture for every test, so the registry and the audio start fresh each
// time. Being members, they also outlive the layouts that a test body loads from them.
class LayoutText : public ::testing::Test {
 protected:
  Loaded load(const std::string& text) {
    // The two names stand for the handlers the game offers. A button in a test layout may name
    // just these; "BtnPaly" in the table below is refused because it is not among them.
    LayoutContext context{assets, audio, {"BtnPlay", "b0"}};
    Loaded out;
    // The text comes from the first argument; the path serves as the prefix of the messages, which
    // is why the expected ones begin with "test/layout.json".
    out.layout = loadLayoutText(text, "test/layout.json", context, &out.error);
    return out;
  }

  AssetRegistry assets;
  HeadlessAudio audio;
};

struct BrokenLayout {
  // Ends up in the test's name through the lambda at the end of the table, so it must be unique
  // there and hold nothing but letters, digits and underscores, as GoogleTest demands.
  const char* what;
  const char* text;
  const char* message;  // the whole message, file name included
};

// LayoutText already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BrokenLayouts : public LayoutText, public ::testing::WithParamInterface<BrokenLayout> {};

TEST_P(BrokenLayouts, AreRefusedWithTheirFault) {
  const Loaded loaded = load(GetParam().text);
  // A refusal has two halves: no layout comes back, and the message is set. Checking the message
  // alone would let a half-built layout through.
  EXPECT_EQ(loaded.layout, nullptr);
  EXPECT_EQ(loaded.error, GetParam().message);
}

// Each row puts one fault into an otherwise plausible layout, so the message does not hang on
// which check runs first. Positions and paths are exact: in the first row the second line is two
// spaces and then {"name": "A",} which puts the stray brace at column 16, and a nested element is
// named by its whole path, as in 'UI/Play'. Two elements called 'A' are reported through the
// binding that would have to choose between them.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenLayouts,
    ::testing::Values(
        BrokenLayout{
            "bad_json", "{\"elements\": [\n  {\"name\": \"A\",}\n]}",
            "test/layout.json: bad JSON: parse error at line 2, column 16: syntax error while parsing "
            "object key - unexpected '}'; expected string literal"},
        BrokenLayout{"not_an_object", "[]", "test/layout.json: the top level must be an object"},
        BrokenLayout{"no_elements", "{}",
                     "test/layout.json: the layout needs 'elements', a list of elements"},
        BrokenLayout{"unknown_top_level", "{\"elements\": [], \"colour\": 1}",
                     "test/layout.json: the layout: unknown property 'colour'"},
        BrokenLayout{
            "unknown_kind",
            "{\"elements\": [{\"name\": \"UI\", \"children\": [{\"name\": \"Play\", \"kind\": \"buton\"}]}]}",
            "test/layout.json: element 'UI/Play': unknown element kind 'buton' (known: node, picture, "
            "sprite, label)"},
        BrokenLayout{"property_of_another_kind", "{\"elements\": [{\"name\": \"A\", \"sprite\": \"0-Up\"}]}",
                     "test/layout.json: element 'A': unknown property 'sprite'"},
        BrokenLayout{"nameless", "{\"elements\": [{\"kind\": \"node\"}]}",
                     "test/layout.json: an element under 'elements' has no name"},
        BrokenLayout{"slash_in_name", "{\"elements\": [{\"name\": \"A/B\"}]}",
                     "test/layout.json: element 'A/B': a name must not hold '/'"},
        BrokenLayout{"bad_vector", "{\"elements\": [{\"name\": \"A\", \"pos\": [1]}]}",
                     "test/layout.json: element 'A': 'pos' must be a list of 2 to 3 numbers"},
        BrokenLayout{
            "unknown_handler", "{\"elements\": [{\"name\": \"A\", \"button\": {\"onPress\": \"BtnPaly\"}}]}",
            "test/layout.json: element 'A': 'onPress' names 'BtnPaly', which is not a handler of the game"},
        BrokenLayout{"unknown_tween", "{\"elements\": [{\"name\": \"A\", \"tweens\": {\"colour\": {}}}]}",
                     "test/layout.json: element 'A': unknown tween 'colour' (known: alpha, scale, position)"},
        BrokenLayout{"tween_without_duration",
                     "{\"elements\": [{\"name\": \"A\", \"tweens\": {\"alpha\": {\"from\": 0, \"to\": 1}}}]}",
                     "test/layout.json: element 'A': tween 'alpha' needs 'from', 'to' and 'duration'"},
        BrokenLayout{
            "unknown_curve",
            "{\"elements\": [{\"name\": \"A\", \"tweens\": {\"alpha\": {\"from\": 0, \"to\": 1, "
            "\"duration\": 1, \"curve\": \"bouncy\"}}}]}",
            "test/layout.json: element 'A': tween 'alpha': unknown curve 'bouncy' (known: linear, easeIn, "
            "easeOut, easeInOut, easeOutBack)"},
        BrokenLayout{
            "binding_without_component",
            "{\"elements\": [{\"name\": \"A\", \"bind\": {\"T1\": \"picture\"}}]}",
            "test/layout.json: element 'A': binding 'T1' is a picture, but the element has no picture "
            "(kind \"picture\")"},
        BrokenLayout{"unknown_binding_kind",
                     "{\"elements\": [{\"name\": \"A\", \"bind\": {\"T1\": \"pictur\"}}]}",
                     "test/layout.json: element 'A': binding 'T1' has the unknown kind 'pictur'"},
        BrokenLayout{
            "list_kind_on_element",
            "{\"elements\": [{\"name\": \"A\", \"bind\": {\"FONobjs\": \"elements\"}}]}",
            "test/layout.json: element 'A': binding 'FONobjs' of kind 'elements' belongs in the layout's "
            "'bindings', not on an element"},
        BrokenLayout{
            "bound_twice",
            "{\"elements\": [{\"name\": \"A\", \"bind\": {\"X\": \"element\"}}, {\"name\": \"B\", \"bind\": "
            "{\"X\": \"element\"}}]}",
            "test/layout.json: binding 'X' is made twice: by element 'A' and by element 'B'"},
        BrokenLayout{
            "list_names_no_element",
            "{\"elements\": [{\"name\": \"A\"}], \"bindings\": {\"FONobjs\": {\"elements\": [\"A/Fon\"]}}}",
            "test/layout.json: binding 'FONobjs': no element at 'A/Fon'"},
        BrokenLayout{"list_names_two_elements",
                     "{\"elements\": [{\"name\": \"A\"}, {\"name\": \"A\"}], \"bindings\": {\"FONobjs\": "
                     "{\"elements\": [\"A\"]}}}",
                     "test/layout.json: binding 'FONobjs': 2 elements are at 'A'"},
        BrokenLayout{
            "binding_of_two_kinds",
            "{\"elements\": [], \"bindings\": {\"mus0\": {\"clip\": \"a\", \"value\": \"b\"}}}",
            "test/layout.json: binding 'mus0' must be an object with one entry: clip, clips, textures, "
            "elements, bools or value"},
        BrokenLayout{"bools_of_numbers",
                     "{\"elements\": [], \"bindings\": {\"liftStat\": {\"bools\": [0, 0]}}}",
                     "test/layout.json: binding 'liftStat': an entry must be true or false"},
        BrokenLayout{"loud_audio",
                     "{\"elements\": [], \"audioSources\": [{\"name\": \"sound1\", \"volume\": 2}]}",
                     "test/layout.json: audio source 'sound1': 'volume' must lie in 0..1"},
        BrokenLayout{"controller_missing", "{\"elements\": [], \"controller\": \"UI Root\"}",
                     "test/layout.json: the layout's 'controller': no element at 'UI Root'"},
        BrokenLayout{
            "no_picture_budget", "{\"elements\": [], \"pictureMegapixels\": 0}",
            "test/layout.json: the layout's 'pictureMegapixels' must be more than 0 and at most 256"},
        BrokenLayout{
            "picture_budget_beyond_reason", "{\"elements\": [], \"pictureMegapixels\": 1e9}",
            "test/layout.json: the layout's 'pictureMegapixels' must be more than 0 and at most 256"},
        BrokenLayout{
            "modal_not_a_flag", "{\"elements\": [{\"name\": \"Panel\", \"modal\": 1}]}",
            "test/layout.json: element 'Panel': 'modal' must be true, false or {\"dim\": [r, g, b, a]}"},
        BrokenLayout{"button_look_not_a_colour",
                     "{\"elements\": [{\"name\": \"A\", \"button\": {\"pressed\": [1]}}]}",
                     "test/layout.json: element 'A': 'button': 'pressed' must be a list of 3 to 4 numbers"},
        BrokenLayout{"click_muted_with_no_source",
                     "{\"elements\": [], \"buttons\": {\"click\": {\"mutedWith\": \"sound9\", \"clip\": "
                     "\"ui-click\"}}}",
                     "test/layout.json: the layout's 'buttons' 'click': 'mutedWith' names no audio source: "
                     "'sound9'"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LayoutText, ReadsElementsComponentsAndBindings) {
  const Loaded loaded = load(R"({
    "screen": [1280, 720],
    "controller": "UI",
    "elements": [{"name": "UI", "audio": {"volume": 0.5, "loop": true}, "children": [
      {"name": "T1", "kind": "picture", "texture": "000-1", "uv": [0, -0.44, 1, 1], "pos": [1, 2], "rot": 30,
       "scale": 2, "alpha": 0.5, "size": [960, 720], "box": true, "button": {"onPress": "b0", "enabled": false},
       "tweens": {"alpha": {"from": 1, "to": 0, "duration": 0.5, "curve": "easeInOut"}},
       "bind": {"T1": "picture", "T1obj": "element", "T1TweenAlpha": "alphaTween"}},
      {"name": "View", "scrollView": {"speed": 100, "clip": [800, 480]}, "bind": {"scrollView": "scrollView"}},
      {"name": "Text", "kind": "label", "key": "TRASH", "shown": false}
    ]}],
    "audioSources": [{"name": "sound1", "volume": 0.7, "bind": "sound1"}],
    "bindings": {"Lvl1_textures": {"textures": ["000-1", null, "Boy"]}, "liftStat": {"bools": [false, true]},
                 "FONobjs": {"elements": ["UI/Text"]}, "atlas": {"value": "ui-atlas"}}
  })");
  // Stops the test here with the loader's message, since the lines below dereference the layout.
  ASSERT_TRUE(loaded.layout) << loaded.error;
  Layout& l = *loaded.layout;
  SceneElement* t1 = l.scene->find("UI/T1");
  ASSERT_TRUE(t1);
  // Two numbers are enough for a position: [1, 2] leaves z at 0.
  EXPECT_EQ(t1->localPosition(), (Vec3{1, 2, 0}));
  // A single number for "rot" turns the element about z, so 30 becomes (0, 0, 30).
  EXPECT_EQ(t1->rotation(), (Vec3{0, 0, 30}));
  // A single number for "scale" goes to x and y while z stays 1, so 2 becomes (2, 2, 1).
  EXPECT_EQ(t1->localScale(), (Vec3{2, 2, 1}));
  // The JSON says just "box": true, without measures; the box then takes the 960 by 720 given as
  // "size".
  EXPECT_EQ(*t1->box(), (Vec2{960, 720}));
  EXPECT_EQ(t1->pictureWidget()->texture(), assets.findTexture("000-1"));
  EXPECT_EQ(t1->pictureWidget()->uvRect(), (UvRect{0, -0.44f, 1, 1}));
  EXPECT_FALSE(t1->button()->enabled());
  EXPECT_EQ(t1->buttonWidget()->handlerName(), "b0");
  EXPECT_FALSE(l.scene->find("UI/Text")->shown());
  // The controller is the element named by the top-level "controller", here 'UI', so its audio is
  // the one declared on that element and not the separate source 'sound1'.
  EXPECT_EQ(l.controller->audio()->volume(), 0.5f);
  EXPECT_TRUE(l.controller->audio()->loop());

  // From here on the layout is read by binding name instead of by path. The requests are
  // remembered, which matters for the last check of the test.
  LayoutScreen screen(l);
  EXPECT_EQ(screen.picture("T1"), t1->picture());
  // 'T1' and 'T1obj' are bound on one element under two kinds: the first gives its picture, the
  // second the element itself.
  EXPECT_EQ(screen.element("T1obj"), t1);
  EXPECT_EQ(screen.tween("T1TweenAlpha", platform::TweenKind::Alpha), t1->tween(platform::TweenKind::Alpha));
  EXPECT_EQ(screen.scrollView("scrollView")->element().name(), "View");
  EXPECT_EQ(screen.audio("sound1")->volume(), 0.7f);
  EXPECT_EQ(screen.ownAudio(), l.controller->audio());
  const auto textures = screen.textures("Lvl1_textures");
  // The null counts as an entry, so the list has three and "Boy" keeps index 2. The assertion has
  // to stop the test on a shorter list, because the next lines index into it.
  ASSERT_EQ(textures.size(), 3u);
  EXPECT_EQ(textures[1], nullptr);
  EXPECT_EQ(textures[2]->name(), "Boy");
  EXPECT_EQ(screen.bools("liftStat"), (std::vector<bool>{false, true}));
  EXPECT_EQ(screen.elements("FONobjs").at(0)->name(), "Text");
  EXPECT_EQ(screen.value("atlas"), "ui-atlas");
  EXPECT_EQ(screen.optionalAudio("Audio"), nullptr);
  // Holds because the calls above ask for all nine bindings the JSON makes; one left unasked would
  // be listed here as a fault. A binding added to the JSON therefore needs a request above. The
  // optional 'Audio' is bound nowhere and still gives no error.
  EXPECT_TRUE(screen.bindingErrors().empty());
}

TEST_F(LayoutText, ThePictureBudgetIsSixteenMegapixelsUnlessTheLayoutSaysOtherwise) {
  EXPECT_EQ(load("{\"elements\": []}").layout->picturePixelBudget, 16'000'000u);
  // A megapixel is counted as 1'000'000 pixels, not 1024 times 1024: 2.5 gives 2'500'000.
  // Fractions are allowed.
  EXPECT_EQ(load("{\"elements\": [], \"pictureMegapixels\": 2.5}").layout->picturePixelBudget, 2'500'000u);
}

// A button's look is put together state by state from three layers: the defaults of ButtonLook,
// then the layout's "buttons", then the button's own entry. 'Play' shows the first two, and 'Help'
// sets "pressed" itself while it takes "disabled" from the layout.
TEST_F(LayoutText, ReadsButtonLooksTheClickAndModalPanels) {
  const Loaded loaded = load(R"({
    "buttons": {"hover": [0.9, 0.9, 0.9], "disabled": [0.5, 0.5, 0.5, 0.5],
                "click": {"clip": "ui-click", "volume": 0.6, "mutedWith": "sound1"}},
    "elements": [
      {"name": "Play", "box": [10, 10], "button": {"onPress": "BtnPlay"}},
      {"name": "Help", "box": [10, 10], "button": {"enabled": false, "pressed": [1, 0, 0]}},
      {"name": "Panel", "modal": true},
      {"name": "Dark", "modal": {"dim": [0, 0, 0.2, 0.8]}},
      {"name": "Plain", "modal": false}
    ],
    "audioSources": [{"name": "sound1"}]
  })");
  ASSERT_TRUE(loaded.layout) << loaded.error;
  Scene& scene = *loaded.layout->scene;
  const ButtonWidget& play = *scene.find("Play")->buttonWidget();
  const ButtonWidget& help = *scene.find("Help")->buttonWidget();
  // Three numbers make an opaque colour: the alpha that was left out becomes 1.
  EXPECT_EQ(play.look().hover, (Color{0.9f, 0.9f, 0.9f, 1}));
  EXPECT_EQ(play.look().pressed, ButtonLook{}.pressed) << "a state the layout leaves out keeps its default";
  EXPECT_EQ(help.look().pressed, (Color{1, 0, 0, 1})) << "a button's own look over the layout's";
  EXPECT_EQ(help.look().disabled, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(help.currentColor(), help.look().disabled) << "a button laid out disabled starts grey";
  ASSERT_NE(scene.clickSource(), nullptr);
  EXPECT_NE(scene.clickSource(), scene.audioSource("sound1")) << "a source of its own";
  EXPECT_FLOAT_EQ(scene.clickSource()->volume(), 0.6f);
  // "buttons" stands before "audioSources" in the text, so the name 'sound1' has to be found
  // whichever of the two comes first.
  EXPECT_EQ(scene.clickMutedWith(), scene.audioSource("sound1"));
  EXPECT_EQ(scene.clickClip(), assets.findClip("ui-click"));
  EXPECT_TRUE(scene.find("Panel")->modal());
  // "modal": true brings no dim of its own, so this pins the default alpha of 0.45; 'Dark' below
  // replaces the whole colour.
  EXPECT_EQ(scene.find("Panel")->dim().a, 0.45f);
  EXPECT_EQ(scene.find("Dark")->dim(), (Color{0, 0, 0.2f, 0.8f}));
  EXPECT_FALSE(scene.find("Plain")->modal());
}

TEST_F(LayoutText, TheScreenNamesMissingWrongAndUnaskedBindings) {
  const Loaded loaded = load(R"({"elements": [
      {"name": "T1", "kind": "picture", "bind": {"T1": "picture", "Extra": "element"}},
      {"name": "Menu", "kind": "sprite", "bind": {"GUI_Sprite_Menu": "sprite"}}]})");
  ASSERT_TRUE(loaded.layout) << loaded.error;
  LayoutScreen screen(*loaded.layout);
  EXPECT_NE(screen.picture("T1"), nullptr);
  // The binding exists but is a sprite. The request gives null and is noted, and the screen goes
  // on answering, so one run can gather several faults.
  EXPECT_EQ(screen.element("GUI_Sprite_Menu"), nullptr);
  EXPECT_EQ(screen.tween("T1TweenAlpha", platform::TweenKind::Alpha), nullptr);
  EXPECT_EQ(screen.optionalAudio("Audio"), nullptr);
  // Failed requests come first, in the order they were made, and bindings nobody asked for follow.
  // 'GUI_Sprite_Menu' was asked for, though as the wrong kind, so it is not listed a second time
  // as unasked. The absent 'Audio' is missing from the list because it was asked for as optional.
  EXPECT_EQ(screen.bindingErrors(),
            (std::vector<std::string>{
                "binding 'GUI_Sprite_Menu' is a sprite, but the game asks for an element",
                "binding 'T1TweenAlpha' is missing: the game asks for an alphaTween",
                "binding 'Extra' (element) is not a field the game asks for",
            }));
}

TEST(LayoutFile, AnUnreadableFileIsNamed) {
  AssetRegistry assets;
  HeadlessAudio audio;
  LayoutContext context{assets, audio, {}};
  std::string error;
  EXPECT_EQ(loadLayoutFile("/nonexistent/layout.json", context, &error), nullptr);
  // The last part is the system's own wording for a missing file, so the check holds on platforms
  // that use these words.
  EXPECT_EQ(error, "/nonexistent/layout.json: cannot read: No such file or directory");
}

// The shipped assets with one change to the layout, in a folder of their own.
class EditedLayout : public ::testing::Test {
 protected:
  // Copies the localization file but keeps the layout in memory as JSON; start() writes it out. A
  // test therefore makes its edits to the layout before it calls start().
  EditedLayout() {
    std::filesystem::copy_file(shippedAssets() + "/localization.json", dir.file("localization.json"));
    layout = json::parse(readText(shippedAssets() + "/layout.json"));
  }

  // The element at a path of names below "UI Root".
  json& element(std::initializer_list<const char*> path) {
    // Paths begin below the first top-level element, so "UI Root" itself is not part of them:
    // {"Level", "T1"} means 'UI Root/Level/T1'.
    json* at = &layout["elements"][0];
    for (const char* name : path) {
      json* next = nullptr;
      // On an element without children, operator[] adds a null entry, and the loop over null runs
      // zero times. The throw below then reports the missing name.
      for (json& child : (*at)["children"]) {
        // The search does not stop at a match, so among children of the same name the last one is
        // taken.
        if (child["name"] == name) next = &child;
      }
      if (!next) throw std::runtime_error(std::string("no element ") + name);
      at = next;
    }
    // The reference points into the member layout, so what a test assigns through it is what
    // start() writes.
    return *at;
  }

  // Starts a game on the edited layout; returns the refusal ("" if it started).
  std::string start() {
    writeText(dir.file("layout.json"), layout.dump(2));
    GameOptions options;
    options.assetsDir = dir.path();
    std::string error;
    auto game = HeadlessGame::create(options, &error);
    if (game) return "";
    // An empty string means that the game started, so a refusal without a message would pass for a
    // start. This check makes it fail.
    EXPECT_FALSE(error.empty());
    return error;
  }

  std::string file() const { return dir.file("layout.json"); }

  TempDir dir;
  json layout;
};

// The baseline for the tests below: since the untouched layout starts, a refusal there comes from
// the edit.
TEST_F(EditedLayout, UnchangedItStarts) {
  EXPECT_EQ(start(), "");
}

TEST_F(EditedLayout, ARequiredBindingMissing) {
  element({"Level", "T1"})["bind"].erase("T1TweenAlpha");
  EXPECT_EQ(start(), file() + ": binding 'T1TweenAlpha' is missing: the game asks for an alphaTween");
}

TEST_F(EditedLayout, ANotDrivenBindingMissingIsAFaultToo) {
  // 'atlas' lives in the layout-wide "bindings" and not on an element, so it is erased from there.
  // The game insists on it all the same.
  layout["bindings"].erase("atlas");
  EXPECT_EQ(start(), file() + ": binding 'atlas' is missing: the game asks for a value");
}

TEST_F(EditedLayout, ABindingTheGameDoesNotAskFor) {
  // The T1 element really has a picture, so the binding is well formed and the loader has no
  // quarrel with it. It is refused because no field of the game goes by the name 'T3'.
  element({"Level", "T1"})["bind"]["T3"] = "picture";
  EXPECT_EQ(start(), file() + ": binding 'T3' (picture) is not a field the game asks for");
}

TEST_F(EditedLayout, ABindingOfTheWrongKind) {
  // The binding is valid in itself, as T1 is an element; the mismatch comes to light when the game
  // asks for a picture under that name.
  element({"Level", "T1"})["bind"]["T1"] = "element";
  EXPECT_EQ(start(), file() + ": binding 'T1' is an element, but the game asks for a picture");
}

TEST_F(EditedLayout, SeveralFaultsGiveTheFirstAndACount) {
  element({"Level", "T1"})["bind"].erase("T1TweenAlpha");
  layout["bindings"].erase("atlas");
  // Two faults were made: the first is quoted in full and the count covers the rest, 2 - 1 = 1.
  // Which one is first follows the game's requests, and 'T1TweenAlpha' comes before 'atlas'.
  EXPECT_EQ(start(), file() +
                         ": binding 'T1TweenAlpha' is missing: the game asks for an alphaTween (and 1 more "
                         "faults, in the log)");
}

struct BadSlot {
  const char* container;
  // The name the button has in the shipped layout, used to find it; the next field is the name it
  // is given instead.
  const char* slot;
  const char* name;
  // Leaves out the file name, which depends on the temporary folder and is put in front by the
  // test.
  const char* message;
};

class BadSlotNames : public EditedLayout, public ::testing::WithParamInterface<BadSlot> {};

TEST_P(BadSlotNames, AreRefused) {
  // The button is looked up under its old name before the new one is assigned, so the message
  // shows the new name in its path.
  element({"Level", GetParam().container, GetParam().slot})["name"] = GetParam().name;
  EXPECT_EQ(start(), file() + ": " + GetParam().message);
}

// The highest slot differs by container: 6 for BtnsObj, 9 for BtnsItemObj and 8 for LiftBtnsObj.
// The rows try a word, the number just past the end (7 and 9) and a negative one. A shipped layout
// with more slots would need new limits here.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSlotNames,
    ::testing::Values(BadSlot{"BtnsObj", "3", "x",
                              "button 'UI Root/Level/BtnsObj/x' under BtnsObj: its name 'x' is "
                              "not a slot number 0 to 6"},
                      BadSlot{"BtnsObj", "6", "7",
                              "button 'UI Root/Level/BtnsObj/7' under BtnsObj: its name '7' is "
                              "not a slot number 0 to 6"},
                      BadSlot{"BtnsItemObj", "9", "-1",
                              "button 'UI Root/Level/BtnsItemObj/-1' under BtnsItemObj: its "
                              "name '-1' is not a slot number 0 to 9"},
                      BadSlot{"LiftBtnsObj", "0", "9",
                              "button 'UI Root/Level/LiftBtnsObj/9' under LiftBtnsObj: its "
                              "name '9' is not a slot number 0 to 8"}));

TEST_F(EditedLayout, ABadNameOnAHiddenButtonIsNoFault) {
  // Holding the reference lets the second edit reach the same button after its name has changed;
  // another lookup of "3" would not find it.
  json& slot = element({"Level", "BtnsObj", "3"});
  slot["name"] = "spare";
  // This line makes the difference: the same button, still shown, is refused in the table above
  // when its name is no slot number.
  slot["shown"] = false;
  EXPECT_EQ(start(), "");
}

TEST_F(EditedLayout, ABrokenLocalizationFileIsRefusedToo) {
  // Overwrites the copy made by the constructor. The layout stays as shipped, so the refusal has
  // to carry the name of the localization file.
  writeText(dir.file("localization.json"), "{\"languages\": [\"Russian\"], \"texts\": {}}");
  EXPECT_EQ(start(), dir.file("localization.json") +
                         ": 'languages' must hold \"English\", the fallback of every text");
}

}  // namespace
}  // namespace wobblix::engine
