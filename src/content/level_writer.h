// level_writer.h -- the form the levels are written in: one statement per cell
//
//   w.cell("007").boy().help().out({"001", "009", "002", "033", "033-b"})
//       .go("налево", "009", {-1, -0.6f})
//       .item("1-ключ", "002").noflags({"одел рубашку"}).items({"1-ключ"})
//       .use("1-мяч", "033").flags({"увидел систер1"})
//       .obj("1-мяч", {174.94f, 22.06f, 0}, 0, {0.7f, 0.7f, 1})
//       .think("1-ключ", "одел рубашку");
//
// Link conditions (flags, noflags, items, noitems), linkSound and delay apply
// to the link written last. The cell is added to the level when the
// statement ends, complete, and is not touched again.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/ordered_dict.h"
#include "game/quest_model.h"

namespace wobblix {

class LevelWriter;

class CellWriter {
 public:
  CellWriter(const CellWriter&) = delete;
  CellWriter& operator=(const CellWriter&) = delete;
  ~CellWriter();

  // Cell fields. Unwritten fields keep the record's empty defaults, except
  // that texture is the key, Out follows the links (outLinks) unless written,
  // and links is an empty list rather than null (every cell but one writes it).
  CellWriter& pic(std::string texture);
  CellWriter& boy();
  CellWriter& key();
  CellWriter& help();
  CellWriter& sound(std::string clip);
  CellWriter& loop(std::string clip);
  CellWriter& out(std::initializer_list<const char*> keys);
  CellWriter& think(std::string item, NString noFlag = nullptr);
  CellWriter& thinkAt(std::string item, Vec2 pos);
  CellWriter& end(std::string marker);
  CellWriter& lift(std::string value);
  CellWriter& clocker(std::string flag, int tickMax);
  CellWriter& renameKeyPoint(std::string key, std::string changeTo);
  CellWriter& label(std::string key, Vec2 pos, Vec2 scale = {});
  CellWriter& active(std::string name, Vec2 pos, float zrot, Vec3 scale, std::string flag,
                     Vec2 buttonPos);
  CellWriter& obj(std::string name, Vec3 pos, float zrot, Vec3 scale, NString flag = nullptr);
  CellWriter& noLinks();   // links written as null
  CellWriter& noEvents();  // events written as null: no events

  // Events, in the order they apply.
  CellWriter& set(std::string flag, bool value);
  CellWriter& give(std::string item);
  CellWriter& take(std::string item);

  // Links, in index order.
  CellWriter& go(std::string word, std::string target, Vec2 pos);  // navigation
  CellWriter& next(std::string target, float delay = 0);             // "далее"
  CellWriter& use(std::string object, std::string target);          // "действие"
  CellWriter& item(std::string item, std::string target);           // item link
  CellWriter& link(Link l);                                          // anything else

  // Modifiers of the last link. A list given as nullptr is written as null.
  CellWriter& flags(std::initializer_list<const char*> names);
  CellWriter& noflags(std::initializer_list<const char*> names);
  CellWriter& items(std::initializer_list<const char*> names);
  CellWriter& noitems(std::initializer_list<const char*> names);
  CellWriter& flags(std::nullptr_t);
  CellWriter& items(std::nullptr_t);
  CellWriter& at(Vec2 pos);
  CellWriter& linkSound(std::string clip);
  CellWriter& delay(float seconds);

 private:
  friend class LevelWriter;
  CellWriter(LevelWriter& level, std::string key);
  Link& last();

  LevelWriter& level_;
  std::string key_;
  Cell cell_;
  bool outWritten_ = false;
};

class LevelWriter {
 public:
  LevelWriter(OrderedDict<Cell>& cells, OrderedDict<bool>& keyPoints)
      : cells_(cells), keyPoints_(keyPoints) {}

  [[nodiscard]] CellWriter cell(std::string key) { return CellWriter(*this, std::move(key)); }

  // Appends the level's key points, in hint order, all unreached.
  void keyPoints(std::initializer_list<const char*> keys);

  // Keys written twice; the later cell replaced the earlier one.
  [[nodiscard]] const std::vector<std::string>& duplicates() const { return duplicates_; }

 private:
  friend class CellWriter;
  OrderedDict<Cell>& cells_;
  OrderedDict<bool>& keyPoints_;
  std::vector<std::string> duplicates_;
};

// Writes a level's flags with their starting values, in table order.
class FlagsWriter {
 public:
  explicit FlagsWriter(OrderedDict<bool>& flags) : flags_(flags) {}
  FlagsWriter& operator()(std::string name, bool start) {
    flags_.set(std::move(name), start);
    return *this;
  }

 private:
  OrderedDict<bool>& flags_;
};

// The level sections. Each lives in its own file under src/content/.
void writeLevel1(LevelWriter& w);
void writeLevel2(LevelWriter& w);
void writeLevel3(LevelWriter& w);
void writeLevel4(LevelWriter& w);
void writeFlags1(FlagsWriter& f);
void writeFlags2(FlagsWriter& f);
void writeFlags3(FlagsWriter& f);
void writeFlags4(FlagsWriter& f);

}  // namespace wobblix
