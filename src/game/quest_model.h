// quest_model.h -- the plain records of a level: cells, links, objects, events
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace wobblix {

// A string field that remembers whether it was ever written. The game treats
// null and "" alike (see empty()); the level dump shows unwritten ones as null.
class NString {
 public:
  NString() = default;
  NString(const char* s) : value_(s ? s : ""), null_(s == nullptr) {}  // NOLINT: reads like a string
  NString(std::string s) : value_(std::move(s)), null_(false) {}       // NOLINT
  NString(std::nullptr_t) {}                                           // NOLINT

  [[nodiscard]] bool empty() const { return value_.empty(); }
  [[nodiscard]] bool isNull() const { return null_; }
  [[nodiscard]] const std::string& str() const { return value_; }
  operator std::string_view() const { return value_; }  // NOLINT

  friend bool operator==(const NString& a, const NString& b) { return a.value_ == b.value_; }
  friend bool operator==(const NString& a, std::string_view b) { return a.value_ == b; }
  friend bool operator==(const NString& a, const std::string& b) { return a.value_ == b; }
  friend bool operator==(const NString& a, const char* b) { return a.value_ == b; }

 private:
  std::string value_;
  bool null_ = true;
};

// A list field that may be null (unwritten); null and empty hold alike.
template <class T>
using NList = std::optional<std::vector<T>>;
using Names = NList<std::string>;

struct Link {
  NString action;
  NString itemNameUse;
  NString target;
  Names flags;
  Names noflags;
  Names items;
  Names noitems;
  Vec2 pos;
  NString sound;
  float delay = 0;
};

struct ItemShowed {
  NString name;
  Vec3 pos;
  float Zrot = 0;
  Vec3 scale;
  NString flag;
};

struct ActiveItem {
  NString name;
  Vec2 pos;
  float Zrot = 0;
  Vec3 scale;
  NString flag;
  Vec2 activeItemsButtonPos;
};

struct Event {
  bool flag = false;
  NString name;
  bool inc = false;
};

struct EventDic {
  NString key;
  NString changeTo;
};

struct Clocker {
  NString flagName;
  std::int32_t tick = 0;
  std::int32_t tickMax = 0;
};

struct LocalizedItem {
  NString key;
  Vec2 pos;
  Vec2 scale;
};

struct Cell {
  NList<Link> links;
  NString texture;
  bool showSkin = false;
  NList<ItemShowed> items;
  std::optional<ActiveItem> activeItem;
  NList<Event> events;
  NString think;
  NString thinkNoFlag;
  Vec2 thinkPos;
  NString thinkPosStr;
  NString end;
  NList<LocalizedItem> localizedItems;
  std::optional<Clocker> clocker;
  NString lift;
  NString sound;
  NString soundLoop;
  bool key = false;
  bool help = false;
  bool check = false;
  Names Out;
  NString In;
  std::optional<EventDic> eventsDic;
};

// One offered link of the current cell, as UpdateBtns lays it out.
struct ShowedLink {
  std::string str;
  std::int32_t id = 0;
  Vec2 pos;
  float delay = 0;
};

}  // namespace wobblix
