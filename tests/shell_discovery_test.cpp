// shell_discovery_test.cpp -- the start step's numbering of buttons on layouts we alter
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "shell_test_util.h"

namespace wobblix {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using shelltest::GameOptions;
using shelltest::makeGame;

// Depth-first search that tests the node itself before its children and returns the first match in
// layout order, or null. The pointer refers into the caller's document, so edits through it change
// the layout.
json* findNode(json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (!node.contains("children")) return nullptr;
  for (json& child : node["children"]) {
    if (json* found = findNode(child, name)) return found;
  }
  return nullptr;
}

// Looks at direct children only, because number names such as "4" or "7" are meaningful only
// within their container. A missing name throws, so an edit cannot silently miss its target.
json& child(json& parent, const std::string& name) {
  for (json& c : parent["children"]) {
    if (c.value("name", "") == name) return c;
  }
  throw std::runtime_error("no child " + name);
}

// A game on the shipped assets with the layout changed by `edit`.
class ShellDiscovery : public ::testing::Test {
 protected:
  // Works on a copy, so the shipped assets stay untouched. `edit` receives the first root element,
  // not the whole document. Call it once per test: a second copy into the same folder would meet
  // existing files and throw.
  std::unique_ptr<shelltest::HeadlessGame> makeWith(const std::function<void(json&)>& edit) {
    const fs::path assets = dir.path() / "assets";
    fs::copy(WOBBLIX_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
    json layout = json::parse(std::ifstream(assets / "layout.json"));
    edit(layout["elements"][0]);
    // The temporary stream is closed at the end of this statement, so the new layout is fully
    // written before makeGame reads it.
    std::ofstream(assets / "layout.json") << layout.dump(1);
    GameOptions options;
    options.assetsDir = assets.string();
    return makeGame(options);
  }

  shelltest::TempDir dir;
};

TEST_F(ShellDiscovery, ALaterElementNamingTheSameSlotReplacesTheEarlierOne) {
  Vec3 laterPos;
  auto h = makeWith([&laterPos](json& root) {
    json& later = child(*findNode(root, "BtnsObj"), "4");
    // The place is noted before the rename, while the element can still be told from the real "3".
    // The layout gives x and y, and z is taken as 0.
    laterPos = {later["pos"][0].get<float>(), later["pos"][1].get<float>(), 0};
    later["name"] = "3";
  });
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  ASSERT_NE(g.Btns[3].obj, nullptr);
  // The renamed "4" comes after "3" in layout order; its place tells them apart.
  EXPECT_EQ(g.Btns[3].obj->localPosition(), laterPos);
  EXPECT_EQ(g.Btns[4].obj, nullptr) << "a slot that no element names stays empty";
  for (int i : {0, 1, 2, 5, 6}) EXPECT_NE(g.Btns[i].obj, nullptr) << i;
}

TEST_F(ShellDiscovery, AHiddenContainerYieldsNoButtons) {
  auto h = makeWith([](json& root) { (*findNode(root, "BtnsItemObj"))["shown"] = false; });
  ASSERT_TRUE(h);
  for (const MainScript::BtnItem& slot : h->game().BtnItems) EXPECT_EQ(slot.obj, nullptr);
  EXPECT_NE(h->game().Btns[0].obj, nullptr) << "the other containers are not affected";
}

TEST_F(ShellDiscovery, AnInventorySlotWithoutAScaleTweenStillGetsItsSlot) {
  // Only the tweens are removed from slot 7. The slot must still get its object, id and sprite,
  // with a null tweenScale, and slot 6 shows that its neighbour keeps its tween.
  auto h = makeWith([](json& root) { child(*findNode(root, "BtnsItemObj"), "7").erase("tweens"); });
  ASSERT_TRUE(h);
  const MainScript::BtnItem& slot = h->game().BtnItems[7];
  ASSERT_NE(slot.obj, nullptr);
  EXPECT_EQ(slot.tweenScale, nullptr);
  EXPECT_EQ(slot.id, 7);
  EXPECT_NE(slot.sprite, nullptr);
  EXPECT_NE(h->game().BtnItems[6].tweenScale, nullptr);
}

}  // namespace
}  // namespace wobblix
