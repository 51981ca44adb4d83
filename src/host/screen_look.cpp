// screen_look.cpp -- the screen described as a player sees it, in the game's
// language: the console's `look`, the focus order and the buttons' words
#include "host/screen_look.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/localization.h"
#include "engine/scene.h"
#include "host/look_words.h"

namespace wobblix::host {

// Pairs the two lists by position: the language at kLanguages[n] belongs to the button at
// LanguageBtns[n].
platform::Element* currentLanguageButton(const MainScript& g) {
  const auto* at =
      std::find(MainScript::kLanguages.begin(), MainScript::kLanguages.end(), g.sys.languageName());
  const auto n = static_cast<std::size_t>(at - MainScript::kLanguages.begin());
  // A name that isn't listed gives n equal to the length of kLanguages. The bounds check turns any
  // n past the last button into null.
  return n < g.LanguageBtns.size() ? g.LanguageBtns[n] : nullptr;
}

// The controller is asked for no scene directly: the first bound field that holds an engine
// element leads to it. With nothing bound the result is null, and users of it must cope with that.
engine::Scene* sceneOf(MainScript& g) {
  for (const auto& [field, e] : g.BoundElements()) {
    if (auto* s = dynamic_cast<engine::SceneElement*>(e)) return &s->scene();
  }
  return nullptr;
}

namespace {

using engine::SceneElement;

// Null comes out for a null element as well as for one that is not an engine element, so one test
// after the call covers both.
SceneElement* sceneElement(platform::Element* e) {
  return dynamic_cast<SceneElement*>(e);
}

// The element's own origin carried into world space, so distances between elements with different
// parents can be compared.
Vec2 screenPoint(const SceneElement& e) {
  return e.worldTransform().apply({0, 0});
}

// One line of text: a label's line breaks read as spaces.
std::string oneLine(std::string s) {
  for (char& c : s) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

// Puts the state of the game into words. The scene, the texts and the language are fetched once in
// the constructor, so the functions at the end of the file build a new Look for each call and a
// change of language shows at once. Everything else is read from the game when asked.
class Look {
 public:
  explicit Look(MainScript& g)
      : g_(g),
        scene_(sceneOf(g)),
        texts_(scene_ ? scene_->texts() : nullptr),
        language_(g.sys.languageName()) {}

  // Joins the parts with "; ". Objects, texts, carried items, the thought and the hint hand are
  // told only inside a cell; the place, an open panel and the buttons are told on menus too.
  std::string describe() {
    std::ostringstream o;
    o << where();
    const Cell* cell = currentCell();
    if (cell != nullptr) {
      std::vector<std::string> seen = objectsSeen();
      o << "; " << w(Word::YouSee) << ": " << listOr(seen);
      std::vector<std::string> labels;
      for (platform::Label* l : {g_.LocalizedLevelItem, g_.LocalizedLevelItem2, g_.LocalizedLevelItem3}) {
        // A label without a key is left out even when it is shown.
        if (l != nullptr && l->element().shownInTree() && !l->key().empty()) {
          labels.push_back("\"" + oneLine(l->text()) + "\"");
        }
      }
      if (!labels.empty()) o << "; " << w(Word::Texts) << ": " << listOr(labels);
    }
    SceneElement* modal = scene_ ? scene_->topModal() : nullptr;
    if (modal != nullptr) o << "; " << w(Word::Panel) << ": " << panelText(*modal);
    o << "; " << w(Word::Buttons) << ": " << listOr(buttons());
    if (cell != nullptr) {
      std::vector<std::string> carried;
      for (std::size_t k = 0; k < g_.BtnItems.size(); ++k) {
        const MainScript::BtnItem& slot = g_.BtnItems[k];
        if (slot.obj != nullptr && slot.obj->shownInTree() && !slot.name.empty()) {
          // k is the slot's real position, not a count of the items told: if only the third slot
          // is filled, the text is "BtnItems[2] ..." and matches what tapName() gives for it.
          carried.push_back("BtnItems[" + std::to_string(k) + "] " + name(slot.name));
        }
      }
      o << "; " << w(Word::Carrying) << ": " << listOr(carried);
      if (g_.ThinkObj1 != nullptr && g_.ThinkObj1->shownInTree() && !cell->think.empty()) {
        o << "; " << w(Word::ThinkingOf) << ": " << name(cell->think.str());
      }
      if (SceneElement* pointer = sceneElement(g_.HelperTrans); pointer && pointer->shownInTree()) {
        if (SceneElement* at = nearestButton(*pointer)) {
          o << "; " << w(Word::HandPointsAt) << ": " << tapName(*at) << " " << phrase(*at);
        }
      }
    }
    return o.str();
  }

  // Tries names from the most specific to the least: an array slot such as "Btns[0]", a bound
  // field ending in "Obj", the first other bound field, and last "press" with the button's
  // handler, or the element's name if it is no button.
  std::string tapName(const SceneElement& e) const {
    auto inArray = [&](const auto& array, const char* arrayName) -> std::string {
      for (std::size_t k = 0; k < array.size(); ++k) {
        if (array[k].obj == &e) return std::string(arrayName) + "[" + std::to_string(k) + "]";
      }
      return "";
    };
    for (std::string s :
         {inArray(g_.Btns, "Btns"), inArray(g_.BtnItems, "BtnItems"), inArray(g_.LiftBtns, "LiftBtns")}) {
      if (!s.empty()) return s;
    }
    std::string first;
    for (const auto& [field, el] : g_.BoundElements()) {
      if (el != &e) continue;
      // Returns at once, so an "Obj" field wins even when another field bound to the same element
      // came earlier.
      if (field.ends_with("Obj")) return std::string(field);
      if (first.empty()) first = field;
    }
    if (!first.empty()) return first;
    const engine::ButtonWidget* b = e.buttonWidget();
    return "press " + (b ? b->handlerName() : e.name());
  }

  std::string phrase(const SceneElement& e) const {
    std::string p = plainPhrase(e);
    const engine::ButtonWidget* b = e.buttonWidget();
    // Added after the plain words, so any disabled button gets it, as in "hint (greyed out)".
    if (b != nullptr && !b->enabled()) p += " (" + w(Word::GreyedOut) + ")";
    return p;
  }

 private:
  [[nodiscard]] std::string w(Word x) const { return std::string(word(x, language_)); }
  // Without localization the key itself is shown, for example "MENU_LEVELS".
  [[nodiscard]] std::string text(std::string_view key) const {
    return texts_ ? oneLine(texts_->text(key)) : std::string(key);
  }
  [[nodiscard]] std::string name(std::string_view contentName) const {
    return texts_ ? texts_->displayName(contentName) : engine::ContentTexts::plainName(contentName);
  }
  // An empty list is spoken as "nothing", so a heading never stands without a value.
  [[nodiscard]] std::string listOr(const std::vector<std::string>& parts) const {
    if (parts.empty()) return w(Word::Nothing);
    std::string s;
    for (const std::string& p : parts) s += (s.empty() ? "" : ", ") + p;
    return s;
  }
  static bool visible(const platform::Element* e) { return e != nullptr && e->shownInTree(); }

  // Null for level 0 or an empty cell name. Callers read null as "not in a level" and take their
  // menu branch.
  const Cell* currentCell() const {
    if (g_.CurrentLvl == 0 || g_.CurrCell.empty()) return nullptr;
    return g_.CellsDic.find(g_.CurrCell);
  }

  // The screen: the level, its place and the caption of its scene as the
  // level stands, or the menu screen that is on.
  std::string where() const {
    // Builds "level, place (cell key): caption", leaving out the place or the caption when it is
    // empty. Without localization both are empty and only the level's key and the cell remain.
    if (const Cell* cell = currentCell(); cell != nullptr) {
      const int level = g_.CurrentLvl;
      std::string s = text("LEVEL_" + std::to_string(level));
      const std::string cellKey = g_.CurrCell.str();
      const std::string place = texts_ ? texts_->place(level, cellKey) : "";
      if (!place.empty()) s += ", " + place;
      s += " (" + w(Word::Cell) + " " + cellKey + ")";
      const MainScript& g = g_;
      const std::string caption =
          texts_ ? texts_->caption(level, cellKey, [&g](std::string_view name) { return g.holds(name); })
                 : "";
      if (!caption.empty()) s += ": " + caption;
      if (g_.LvlEnded) s += "; " + w(Word::LevelOver);
      return s;
    }
    // The first visible screen wins, so the order decides when several are shown: both credits
    // come before the level list, and that before the main menu.
    if (visible(g_.EndingCreditsObj)) return w(Word::EndingCredits);
    if (visible(g_.CreditsObj)) return text("MENU_CREDITS");
    if (visible(g_.GUI_Sprite_LevelSelect)) {
      std::string s = text("MENU_LEVELS");
      platform::Element* locks[] = {g_.GUI_Level_Sprite_2lock, g_.GUI_Level_Sprite_3lock,
                                    g_.GUI_Level_Sprite_4lock};
      for (int n = 0; n < 3; ++n) {
        // The locks start at level 2: n = 0 is the lock of LEVEL_2 and n = 2 that of LEVEL_4. An
        // unbound lock counts as not locked.
        if (visible(locks[n])) s += "; " + text("LEVEL_" + std::to_string(n + 2)) + ": " + w(Word::Locked);
      }
      return s;
    }
    if (visible(g_.GUI_Sprite_Menu)) return text("MENU_TO_MAIN");
    return w(Word::Menus);
  }

  // The scene objects drawn over the cell picture, by their names.
  std::vector<std::string> objectsSeen() const {
    std::vector<std::string> out;
    auto add = [&](const platform::Picture* p) {
      if (p == nullptr || p->texture() == nullptr) return;
      const std::string n = name(p->texture()->name());
      // Compares the displayed names, not the textures, so two pictures that read the same are
      // told once, at the place of the first.
      for (const std::string& o : out) {
        if (o == n) return;
      }
      out.push_back(n);
    };
    for (const MainScript::TItem& t : g_.Titems) {
      if (visible(t.trans)) add(t.texture);
    }
    if (g_.TActiveItem != nullptr && visible(&g_.TActiveItem->element())) add(g_.TActiveItem);
    return out;
  }

  // The object nearest to a use button: the one its hand is over.
  std::string objectUnder(const SceneElement& button) const {
    const Vec2 at = screenPoint(button);
    float best = 260;  // farther than that, the hand is over no object
    std::string out;
    auto consider = [&](platform::Element* e, const platform::Picture* p) {
      SceneElement* s = sceneElement(e);
      if (s == nullptr || !s->shownInTree() || p == nullptr || p->texture() == nullptr) return;
      const Vec2 q = screenPoint(*s);
      const float d = std::hypot(q.x - at.x, q.y - at.y);
      // Strictly less, so an object at exactly 260 is out of range and the earlier of two equally
      // near ones is kept. Distances of 300, 120 and 120 pick the second object. With none in
      // range the name stays empty and use() says just "use".
      if (d < best) {
        best = d;
        out = name(p->texture()->name());
      }
    };
    for (const MainScript::TItem& t : g_.Titems) consider(t.trans, t.texture);
    if (g_.TActiveItem != nullptr) consider(&g_.TActiveItem->element(), g_.TActiveItem);
    return out;
  }

  std::string use(const std::string& what) const {
    return what.empty() ? w(Word::Use) : w(Word::Use) + " " + what;
  }

  // The first rule that matches gives the words. Arrows, bar slots and lift buttons come first,
  // then buttons known by their field; a drawn label is used only for what is left, and the
  // handler or element name only when there is no label.
  std::string plainPhrase(const SceneElement& e) const {
    for (const MainScript::Btn& b : g_.Btns) {
      if (b.obj != &e) continue;
      // One Btns entry can serve as different arrows, so its meaning is read from the sprite it
      // shows now and not from its index.
      const std::string sprite = b.sprite ? b.sprite->spriteName() : "";
      if (sprite == "0-next") return w(Word::Next);
      if (sprite == "0-Up") return w(Word::GoForward);
      if (sprite == "0-Left") return w(Word::GoLeft);
      if (sprite == "0-Right") return w(Word::GoRight);
      if (sprite == "0-Back") return w(Word::GoBack);
      if (sprite == "0-UpRight") return w(Word::GoForwardRight);
      if (sprite == "0-UpLeft") return w(Word::GoForwardLeft);
      if (sprite == "0-use") return use(objectUnder(e));
      return name(sprite);
    }
    for (const MainScript::BtnItem& slot : g_.BtnItems) {
      // An emptied slot does not match and goes on to the later rules.
      if (slot.obj == &e && !slot.name.empty()) return use(name(slot.name));
    }
    for (std::size_t k = 0; k < g_.LiftBtns.size(); ++k) {
      // Floors count from 1 and the array from 0, so LiftBtns[0] reads "floor 1".
      if (g_.LiftBtns[k].obj == &e) return w(Word::Floor) + " " + std::to_string(k + 1);
    }
    // The address of e is never null, so a field left unbound can't match in this or the
    // comparisons below.
    if (&e == g_.BtnNext) return w(Word::Next);
    for (platform::Element* p : {g_.BtnPickUp, g_.BtnPickUp2, g_.BtnPickUp3, g_.BtnPickUp4}) {
      if (&e == p) return use(objectUnder(e));
    }
    if (&e == g_.BtnThink) {
      const Cell* cell = currentCell();
      return use(cell && !cell->think.empty() ? name(cell->think.str()) : "");
    }
    if (&e == g_.BtnActiveItems) {
      const Cell* cell = currentCell();
      // The name in the cell's data comes first. The texture on TActiveItem serves only when the
      // cell names no active item, and without either the words are just "use".
      if (cell && cell->activeItem && !cell->activeItem->name.empty())
        return use(name(cell->activeItem->name.str()));
      const platform::Texture* t = g_.TActiveItem ? g_.TActiveItem->texture() : nullptr;
      return use(t ? name(t->name()) : "");
    }
    if (&e == g_.BtnLevelExitObj) return w(Word::LeaveLevel);
    // Tells the present setting, not what a press would do: with musicOff set it reads "music:
    // off".
    if (&e == g_.BtnSoundObj || &e == g_.BtnSound3Obj) return w(g_.musicOff ? Word::MusicOff : Word::MusicOn);
    if (&e == g_.BtnSound2Obj || &e == g_.BtnSound4Obj)
      return w(g_.soundsOff ? Word::EffectsOff : Word::EffectsOn);
    if (&e == g_.BtnHelpObj) return w(Word::Hint);
    if (&e == g_.BtnRateObj) return w(Word::Rate);
    if (&e == g_.BtnShareObj) return w(Word::Share);
    if (&e == g_.ButtonFlag) return w(Word::Language) + ": " + ownName(language_);
    if (std::string label = labelIn(e); !label.empty()) {
      // Marks the language in use, giving its label followed by "(the one on)" in that language.
      if (&e == currentLanguageButton(g_)) label += " (" + w(Word::Current) + ")";
      return label;
    }
    const std::string handler = e.buttonWidget() ? e.buttonWidget()->handlerName() : "";
    if (handler == "ShareToFacebook") return w(Word::ShareFacebook);
    if (handler == "VKShare") return w(Word::ShareVk);
    if (handler == "BtnShare") return w(Word::Share);
    // "BtnStartLvl" has 11 characters, so substr(11) leaves the number: "BtnStartLvl3" becomes
    // "LEVEL_3".
    if (handler.starts_with("BtnStartLvl")) return text("LEVEL_" + handler.substr(11));
    return handler.empty() ? e.name() : handler;
  }

  // The first text drawn on the button, in the current language.
  std::string labelIn(const SceneElement& e) const {
    // Depth first: the element's own label is tried before its children, and empty texts are
    // passed over so that a later one can still be found.
    if (const engine::LabelWidget* l = e.labelWidget(); l && e.shownInTree()) {
      const std::string t = oneLine(l->text());
      if (!t.empty()) return t;
    }
    for (const SceneElement* c : e.children()) {
      // A hidden child is skipped with everything below it.
      if (!c->shown()) continue;
      if (std::string t = labelIn(*c); !t.empty()) return t;
    }
    return "";
  }

  // The question of an open panel: its own texts, not its buttons'.
  std::string panelText(const SceneElement& panel) const {
    std::string s;
    // Looks at direct children only, so a label nested inside one of the panel's buttons stays out
    // of the question.
    for (const SceneElement* c : panel.children()) {
      const engine::LabelWidget* l = c->labelWidget();
      if (!l || !c->shownInTree()) continue;
      const std::string t = oneLine(l->text());
      if (!t.empty()) s += (s.empty() ? "" : " ") + t;
    }
    return "\"" + s + "\"";
  }

 public:
  // The place and its caption, and an open panel's question.
  std::string placeAndPanel() const {
    std::string s = where();
    if (SceneElement* modal = scene_ ? scene_->topModal() : nullptr) s += "; " + panelText(*modal);
    return s;
  }

  // Every button a finger can reach now, in layout order; the inventory bar
  // is told as what the boy carries.
  std::vector<SceneElement*> reachable() const {
    // The focus uses positions in this list as its indexes, so a change of filter or order here
    // also moves where a screen starts.
    std::vector<SceneElement*> out;
    if (scene_ == nullptr) return out;
    for (SceneElement* e : scene_->inLayoutOrder()) {
      // Being shown is not enough: an element without a box, or one that an open panel covers, is
      // left out as well.
      if (!e->buttonWidget() || !e->box() || !e->shownInTree() || scene_->coveredByModal(e)) continue;
      // Held, it shows these very spots; the keys have H for it.
      if (e->buttonWidget()->showsTappables()) continue;
      bool inBar = false;
      // Compares with each slot, filled or not, so an empty bar slot is not listed as a button
      // either.
      for (const MainScript::BtnItem& slot : g_.BtnItems) inBar |= slot.obj == e;
      if (!inBar) out.push_back(e);
    }
    return out;
  }

 private:
  std::vector<std::string> buttons() const {
    std::vector<std::string> out;
    for (SceneElement* e : reachable()) out.push_back(tapName(*e) + " " + phrase(*e));
    return out;
  }

  // Unlike objectUnder() this has no distance limit, so the result is null only when there are no
  // candidates at all.
  SceneElement* nearestButton(const SceneElement& pointer) const {
    const Vec2 at = screenPoint(pointer);
    SceneElement* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    std::vector<SceneElement*> candidates = reachable();
    for (const MainScript::BtnItem& slot : g_.BtnItems) {
      // reachable() leaves the bar out, yet the hand may point at a carried item, so the visible
      // slots are added back here.
      if (SceneElement* s = sceneElement(slot.obj); s && s->shownInTree()) candidates.push_back(s);
    }
    for (SceneElement* e : candidates) {
      const Vec2 q = screenPoint(*e);
      const float d = std::hypot(q.x - at.x, q.y - at.y);
      if (d < bestDistance) {
        bestDistance = d;
        best = e;
      }
    }
    return best;
  }

  MainScript& g_;
  // Must stay declared before texts_: members are initialized in the order of declaration, and
  // texts_ is read from scene_.
  engine::Scene* scene_;
  const engine::Localization* texts_;
  std::string language_;
};

}  // namespace

std::string describeScreen(MainScript& g) {
  return Look(g).describe();
}

// Both halves come from one Look, giving for example "Btns[0] go forward".
std::string describeButton(MainScript& g, const engine::SceneElement& e) {
  Look look(g);
  return look.tapName(e) + " " + look.phrase(e);
}

std::vector<engine::SceneElement*> reachableButtons(MainScript& g) {
  return Look(g).reachable();
}

std::string tapNameOf(MainScript& g, const engine::SceneElement& e) {
  return Look(g).tapName(e);
}

std::string wordsOf(MainScript& g, const engine::SceneElement& e) {
  return Look(g).phrase(e);
}

// Needs only the texts, so it finds the scene itself and builds no Look. The fallback is the same
// as in Look::name(), so a name reads alike in `look` and in the focus announcement.
std::string displayName(MainScript& g, std::string_view contentName) {
  engine::Scene* scene = sceneOf(g);
  const engine::Localization* texts = scene ? scene->texts() : nullptr;
  return texts ? texts->displayName(contentName) : engine::ContentTexts::plainName(contentName);
}

std::string placeOf(MainScript& g) {
  return Look(g).placeAndPanel();
}

}  // namespace wobblix::host
