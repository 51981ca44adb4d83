// level_writer.cpp -- building cells in the level-writing form
#include "content/level_writer.h"

#include <algorithm>

namespace wobblix {
namespace {

// Turns one chained statement into one stored cell. Each call fills a part of the private cell_
// and returns the writer; the destructor then completes the cell and moves it into the level's
// dictionary. Every link passes through link(), and the link modifiers edit whatever last()
// returns, so a modifier must follow its link and come before the next one. Several lists can be
// null as well as empty, and the calls that add to them create them on demand.
Names names(std::initializer_list<const char*> list) {
  std::vector<std::string> v;
  v.reserve(list.size());
  for (const char* s : list) v.emplace_back(s);
  return v;
}

Link linkOf(std::string word, std::string target) {
  Link l;
  l.action = std::move(word);
  l.target = std::move(target);
  return l;
}

}  // namespace

CellWriter::CellWriter(LevelWriter& level, std::string key) : level_(level), key_(std::move(key)) {
  // The parameter was moved into key_ by the initialiser, so the text has to be read from the
  // member here.
  cell_.texture = key_;
  cell_.links.emplace();
}

CellWriter::~CellWriter() {
  // Without out(), the cell's exits are its link targets, each once, in order of first appearance:
  // links to "009", "002" and "009" again give {"009", "002"}. A cell whose links are null gets an
  // empty list.
  if (!outWritten_) {
    std::vector<std::string> out;
    if (cell_.links) {
      for (const Link& l : *cell_.links) {
        if (std::find(out.begin(), out.end(), l.target.str()) == out.end()) out.push_back(l.target.str());
      }
    }
    cell_.Out = std::move(out);
  }
  // The lookup has to come before the set, which would make every key look like a duplicate. A key
  // written three times is recorded twice.
  if (level_.cells_.contains(key_)) level_.duplicates_.push_back(key_);
  level_.cells_.set(key_, std::move(cell_));
}

CellWriter& CellWriter::pic(std::string texture) {
  cell_.texture = std::move(texture);
  return *this;
}
CellWriter& CellWriter::boy() {
  cell_.showSkin = true;
  return *this;
}
CellWriter& CellWriter::key() {
  cell_.key = true;
  return *this;
}
CellWriter& CellWriter::help() {
  cell_.help = true;
  return *this;
}
CellWriter& CellWriter::sound(std::string clip) {
  cell_.sound = std::move(clip);
  return *this;
}
CellWriter& CellWriter::loop(std::string clip) {
  cell_.soundLoop = std::move(clip);
  return *this;
}
CellWriter& CellWriter::out(std::initializer_list<const char*> keys) {
  cell_.Out = names(keys);
  // A flag of its own, so that an empty list given on purpose also counts as written and the
  // destructor does not replace it with the link targets.
  outWritten_ = true;
  return *this;
}
CellWriter& CellWriter::think(std::string item, NString noFlag) {
  cell_.think = std::move(item);
  cell_.thinkNoFlag = std::move(noFlag);
  return *this;
}
CellWriter& CellWriter::thinkAt(std::string item, Vec2 pos) {
  cell_.thinkPosStr = std::move(item);
  cell_.thinkPos = pos;
  return *this;
}
CellWriter& CellWriter::end(std::string marker) {
  cell_.end = std::move(marker);
  return *this;
}
CellWriter& CellWriter::lift(std::string value) {
  cell_.lift = std::move(value);
  return *this;
}
CellWriter& CellWriter::clocker(std::string flag, int tickMax) {
  cell_.clocker = Clocker{std::move(flag), 0, tickMax};
  return *this;
}
CellWriter& CellWriter::renameKeyPoint(std::string key, std::string changeTo) {
  cell_.eventsDic = EventDic{std::move(key), std::move(changeTo)};
  return *this;
}
CellWriter& CellWriter::label(std::string key, Vec2 pos, Vec2 scale) {
  if (!cell_.localizedItems) cell_.localizedItems.emplace();
  cell_.localizedItems->push_back(LocalizedItem{std::move(key), pos, scale});
  return *this;
}
CellWriter& CellWriter::active(std::string name, Vec2 pos, float zrot, Vec3 scale, std::string flag,
                               Vec2 buttonPos) {
  cell_.activeItem = ActiveItem{std::move(name), pos, zrot, scale, std::move(flag), buttonPos};
  return *this;
}
CellWriter& CellWriter::obj(std::string name, Vec3 pos, float zrot, Vec3 scale, NString flag) {
  if (!cell_.items) cell_.items.emplace();
  cell_.items->push_back(ItemShowed{std::move(name), pos, zrot, scale, std::move(flag)});
  return *this;
}
CellWriter& CellWriter::noLinks() {
  // Drops any links written earlier in the statement. A link or link modifier called afterwards
  // creates the list again, so this belongs after them or in a cell without any.
  cell_.links.reset();
  return *this;
}
CellWriter& CellWriter::noEvents() {
  // Works like noLinks(): earlier events are lost, and a later set(), give() or take() brings the
  // list back.
  cell_.events.reset();
  return *this;
}

CellWriter& CellWriter::set(std::string flag, bool value) {
  if (!cell_.events) cell_.events.emplace();
  // The first field tells a flag event (true) from an item event (false). So set("a", false)
  // stores {true, "a", false} and take("a") stores {false, "a", false}, which differ in that field
  // alone.
  cell_.events->push_back(Event{true, std::move(flag), value});
  return *this;
}
CellWriter& CellWriter::give(std::string item) {
  if (!cell_.events) cell_.events.emplace();
  cell_.events->push_back(Event{false, std::move(item), true});
  return *this;
}
CellWriter& CellWriter::take(std::string item) {
  if (!cell_.events) cell_.events.emplace();
  cell_.events->push_back(Event{false, std::move(item), false});
  return *this;
}

CellWriter& CellWriter::go(std::string word, std::string target, Vec2 pos) {
  Link l = linkOf(std::move(word), std::move(target));
  l.pos = pos;
  return link(std::move(l));
}
CellWriter& CellWriter::next(std::string target, float delay) {
  Link l = linkOf("далее", std::move(target));
  l.delay = delay;
  return link(std::move(l));
}
CellWriter& CellWriter::use(std::string object, std::string target) {
  Link l = linkOf("действие", std::move(target));
  // The action is the fixed word, so the object's name travels in a field of its own; item() below
  // uses the item's name as the action itself.
  l.itemNameUse = std::move(object);
  return link(std::move(l));
}
CellWriter& CellWriter::item(std::string item, std::string target) {
  // Adds no condition on holding the item; that takes a separate items() call on the same link.
  return link(linkOf(std::move(item), std::move(target)));
}
CellWriter& CellWriter::link(Link l) {
  if (!cell_.links) cell_.links.emplace();
  cell_.links->push_back(std::move(l));
  return *this;
}

Link& CellWriter::last() {
  // Appending an empty link keeps back() valid. That link stays in the cell. The returned
  // reference lasts only until another link is added, since the vector may then move its elements.
  if (!cell_.links || cell_.links->empty()) link(Link{});  // a modifier before any link: content fault
  return cell_.links->back();
}
CellWriter& CellWriter::flags(std::initializer_list<const char*> n) {
  // Replaces the whole list: flags({"a"}).flags({"b"}) leaves only "b". The other list modifiers
  // do the same.
  last().flags = names(n);
  return *this;
}
CellWriter& CellWriter::noflags(std::initializer_list<const char*> n) {
  last().noflags = names(n);
  return *this;
}
CellWriter& CellWriter::items(std::initializer_list<const char*> n) {
  last().items = names(n);
  return *this;
}
CellWriter& CellWriter::noitems(std::initializer_list<const char*> n) {
  last().noitems = names(n);
  return *this;
}
CellWriter& CellWriter::flags(std::nullptr_t) {
  last().flags.reset();
  return *this;
}
CellWriter& CellWriter::items(std::nullptr_t) {
  last().items.reset();
  return *this;
}
CellWriter& CellWriter::at(Vec2 pos) {
  last().pos = pos;
  return *this;
}
CellWriter& CellWriter::linkSound(std::string clip) {
  last().sound = std::move(clip);
  return *this;
}
CellWriter& CellWriter::delay(float seconds) {
  last().delay = seconds;
  return *this;
}

void LevelWriter::keyPoints(std::initializer_list<const char*> keys) {
  // Adds to the dictionary as it stands; key points already there are not cleared first.
  for (const char* k : keys) keyPoints_.set(k, false);
}

}  // namespace wobblix
