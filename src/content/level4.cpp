// level4.cpp -- level 4: the flags, the cells from "160" to the finale "329", the key points
#include "content/level_writer.h"
#include "content/setup.h"

namespace wobblix {

// clang-format off
// Laid out by hand: one statement per cell and one line per link, so that a
// line can be read against its row of the level tables.

void writeFlags4(FlagsWriter& f) {
  // The values a new game starts with. Several facts are kept as a pair, one flag true until the
  // event and its opposite false. An .obj line can name one flag that shows it and has no negated
  // form here, so scenery that vanishes after an event needs the flag that starts true. Cells that
  // change such a pair set both halves.
  f("одел рубашку", true);
  f("одел штаны", true);
  f("бежит", false);
  f("бежит2", false);
  f("не брал ключ от сейфа", true);
  f("сила", false);
  f("брал пульт", false);
  f("выиграл", false);
  // Goes true in "281" and false again in "371", which at the same moment sets "теребил картину".
  // From "281" on, one of the two is therefore true.
  f("за картиной", false);
  f("открывал сейф", false);
  f("не открывал сейф", true);
  f("палец", false);
  f("не знает что за картиной", true);
  f("брал перчатку", false);
  f("не брал перчатку", true);
  f("не забирал бабки", true);
  f("знает где потайной ход", false);
  f("исп мыло", false);
  f("не исп мыло", true);
  // Together with "смыл2" this decides where the first door of "198" leads. Both false: "283".
  // Only this one true, after "259": "272-b". Both true, after "293": "283" again.
  f("смыл", false);
  f("смыл2", false);
  f("не брал бумагу", true);
  f("транса фотал", false);
  f("покажи воду", false);
  f("сфоткал", false);
  f("взял яблоко и нож", false);
  f("не взял яблоко и нож", true);
  f("сломал цепь", false);
  f("не сломал цепь", true);
  f("не заплатил", true);
  f("заплатил", false);
  f("исп мяско", false);
  // Records that the camera has been used once. There are two pictures to take, in "223" and
  // "347", in either order; the first sets this flag and the second takes the camera away.
  f("уже фоткал", false);
  f("теребил картину", false);
}

// Cells name each other by string, so a link may point to one written further down. The finale
// needs four items: "4-код1" from "353", "4-код2" from "259", "4-код3" from "338" and
// "4-ключ-от-сейфа" from "229". The way to it also needs "4-карта" and the flag "заплатил". A
// changed condition on one link can cut off any of these, so follow the chain behind it before
// editing.
void writeLevel4(LevelWriter& w) {
  w.cell("160")
      .next("166");

  // The first room ring: "166", "222", "273", "179".
  w.cell("166").boy().help().loop("117-b")
      .go("налево", "179", {-1, -0.6})
      .go("направо", "222", {1, -0.6})
      .go("вперед", "351", {0.25, 0.06});
  // One of the second ring, "351", "170", "273-a", "206": "направо" goes round in that order and
  // "налево" in reverse. The rings are joined by "166" with "351" and by "273" with "273-a".
  w.cell("351").boy().help().loop("117-b")
      .go("налево", "206", {-1, -0.6})
      .go("направо", "170", {1, -0.6})
      .use("empty", "312").linkSound("Door")
      .go("назад", "166", {0.26, -0.63})
      .obj("empty", {155, -51, 0}, 0, {1, 1, 1});
  // The two links on "empty" exclude each other by "сила", which "210" sets. With it and without
  // the key, "229" gives the key; without it, "222-b" only comes back here. No flag records the
  // pick-up: the .noitems condition closes the link while the key is carried, and only "159" takes
  // it.
  w.cell("222").boy().help().loop("117-b").out({"166", "273", "229"})
      .go("налево", "166", {-1, -0.6})
      .go("направо", "273", {1, -0.6})
      .use("empty", "229").flags({"сила"}).noitems({"4-ключ-от-сейфа"})
      .use("empty", "222-b").noflags({"сила"})
      .obj("empty", {-21.8, 101.3, 0}, 0, {1, 1, 1});
  w.cell("222-b").help().sound("Hmm2").loop("117-b")
      .next("222");
  w.cell("229").key().sound("Use")
      .next("222")
      .give("4-ключ-от-сейфа");
  w.cell("273").help().loop("117-b")
      .go("налево", "222", {-1, -0.6})
      .go("направо", "179", {1, -0.6})
      .go("вперед", "172", {0, 0.27})
      .go("назад", "273-a", {0.26, -0.63});
  w.cell("273-a").boy().help().loop("117-b")
      .go("налево", "170", {-1, -0.6})
      .go("направо", "206", {1, -0.6})
      .go("вперед", "273", {0, 0.27});
  // The pick-up is guarded by a flag and not by .noitems, because "365" takes "4-пульт" away
  // again. A test on the item alone would let it be collected a second time.
  w.cell("170").boy().help().loop("117-b")
      .go("налево", "351", {-1, -0.6})
      .go("направо", "273-a", {1, -0.6})
      .use("4-пульт", "219").noflags({"брал пульт"})
      .obj("4-пульт", {74.3, -17.5, 0}, 17.4, {0.5, 0.5, 1});
  w.cell("219").key().sound("Use")
      .next("170")
      .give("4-пульт").set("брал пульт", true);
  // Opens the cups game while "4-пульт" is carried and "выиграл" is false. "286" later sets
  // "выиграл" back to false, yet the game does not reopen: by then the item is gone and "брал
  // пульт" keeps "170" from giving another.
  w.cell("179").boy().help().loop("117-b")
      .go("налево", "273", {-1, -0.6})
      .go("направо", "166", {1, -0.6})
      .item("4-пульт", "199").noflags({"выиграл"}).items({"4-пульт"});

  // The cups game: three spots, one winner.
  w.cell("199").help().sound("199")
      .next("199-b");
  w.cell("199-b").help()
      .next("199-c");
  w.cell("199-c").help().sound("199-c")
      .next("199-d");
  // Only "empty2" wins, through "365". The other two lead to cells that change no flag or item, so
  // the player returns to "179" still able to try again.
  w.cell("199-d").help().sound("199-d").out({"365"})
      .use("empty", "349-2")
      .use("empty2", "365")
      .use("empty3", "349-Y")
      .obj("empty", {-162.1, 85.12, 0}, 0, {1, 1, 1})
      .obj("empty2", {-29.3, 85.12, 0}, 0, {1, 1, 1})
      .obj("empty3", {91.64, 85.12, 0}, 0, {1, 1, 1});
  // Shares picture "349" with "349-2" but mirrors "4-стаканы" by its negative x scale, -5.56
  // against 5.56.
  w.cell("349-Y").pic("349").help().sound("349")
      .next("179").linkSound("TVOff")
      .obj("4-стаканы", {-18.8, 110.66, 0}, 0, {-5.56, 2.66, 1});
  w.cell("349-2").pic("349").help().sound("349")
      .next("179").linkSound("TVOff")
      .obj("empty", {-162.1, 85.12, 0}, 0, {1, 1, 1})
      .obj("4-стаканы", {-18.8, 110.66, 0}, 0, {5.56, 2.66, 1});
  w.cell("365").key().sound("365")
      .next("179", 2).linkSound("TVOff")
      .take("4-пульт").set("выиграл", true);

  // The painting and the safe, forward from "206".
  w.cell("206").boy().help().loop("117-b")
      .go("налево", "273-a", {-1, -0.6})
      .go("направо", "351", {1, -0.6})
      .go("вперед", "319", {0.25, 0.06});
  // The links on "empty" follow the two painting flags. Both false leads to "319-b"; "за картиной"
  // true leads to "371"; after "371" neither condition holds, so the items there are given once.
  w.cell("319").boy().help().loop("117-b").out({"345", "206", "371"})
      .go("налево", "345", {-0.83, 0.17})
      .go("назад", "206", {0.26, -0.63})
      .use("empty", "371").flags({"за картиной"})
      .use("empty", "319-b").noflags({"за картиной", "теребил картину"})
      .obj("empty", {44.6, 85.12, 0}, 0, {1, 1, 1}, "за картиной");
  w.cell("319-b").help().sound("Hmm")
      .next("319");
  // Both flags must change together. The forward links of "331" and "182" need both to be false,
  // so clearing "за картиной" without setting "теребил картину" would open the way to the game
  // over again.
  w.cell("371").key().sound("Use")
      .next("319")
      .give("4-скотч").give("4-фотоаппарат").set("за картиной", false).set("теребил картину", true);
  // While the safe is closed, touching the key leads to "314", which changes nothing, and using
  // "4-перчатка" leads to "353". That cell flips both safe flags, which closes the two links and
  // swaps the key picture for the other.
  w.cell("345").boy().help().loop("117-b").out({"319", "353"})
      .go("назад", "319", {0.26, -0.63})
      .use("4-ключ-на-проводе", "314").noflags({"открывал сейф"})
      .item("4-перчатка", "353").noflags({"открывал сейф"}).items({"4-перчатка"})
      .obj("4-ключ-на-проводе", {148, -27, 0}, 0, {0.3, 0.5, 1}, "не открывал сейф")
      .obj("4-ключ-в-сейфе", {193.8, 90.1, 0}, 0, {0.3, 0.5, 0}, "открывал сейф");
  w.cell("314").help().sound("022")
      .next("345");
  w.cell("353").key().sound("353")
      .next("345")
      .take("4-перчатка").give("4-код1").set("открывал сейф", true).set("не открывал сейф", false);

  w.cell("172").help().sound("095-a")
      .next("193");
  // The same picture as "172", passed through in the other direction. A cell here has one next
  // target, so each direction needs its own: "273" to "172" to "193" going in, "193" to "172-2" to
  // "273" coming back. The lift cells "265" and "265-2" are built the same way.
  w.cell("172-2").pic("172").help().sound("095-a")
      .next("273");
  // The link to "241" sets "палец", which "281" needs and then clears. It does not reopen
  // afterwards, because "281" also clears "не знает что за картиной".
  w.cell("193").boy().help().out({"241", "172-2"})
      .go("налево", "331", {-1, -0.6})
      .go("направо", "182", {1, -0.6})
      .use("empty", "241").flags({"не знает что за картиной"}).noflags({"палец"})
      .go("назад", "172-2", {0.26, -0.63})
      .obj("empty", {206.5, -141, 0}, 0, {1, 1, 1}, "не знает что за картиной");
  w.cell("241").key().sound("241")
      .next("193")
      .set("палец", true);
  // The forward link, like its twin in "182", leads to a game over and is open only while both
  // painting flags are false. Going through "281" first closes it for good.
  w.cell("331").boy().help().out({"193"})
      .go("направо", "193", {1, -0.6})
      .go("вперед", "287", {0.16, 0.09}).noflags({"за картиной", "теребил картину"});
  w.cell("182").boy().help().out({"193"})
      .go("налево", "193", {-1, -0.6})
      .go("вперед", "287-2", {-0.16, 0.09}).noflags({"за картиной", "теребил картину"});

  // Forward from "331" or "182" before the painting was touched: the chain to a game over.
  w.cell("287").help().sound("287")
      .next("287-b");
  w.cell("287-2").help().sound("287")
      .next("287-b");
  w.cell("287-b").help().sound("287-b")
      .next("355");
  w.cell("355").help()
      .next("363");
  w.cell("363").help().sound("121")
      .next("212");
  w.cell("212").help().sound("100A")
      .next("211");
  // Three chains end here: from "212", from "391" and from "257". A change to this cell changes
  // all of them; the apple chain has an ending of its own in "399-b".
  w.cell("211").help().sound("100B").out({"211"})
      .next("080")
      .end("gameover");

  // The corridor behind the door of "351".
  w.cell("312").boy().help()
      .go("назад", "351", {0.26, -0.63}).linkSound("Door")
      .go("вперед", "194", {0.07, 0.18});
  w.cell("194").help()
      .go("назад", "312", {0.26, -0.63})
      .go("вперед", "213", {0.07, 0.18});
  // The glove link closes on the flag that "339" sets, so it stays closed after "353" has taken
  // the glove.
  w.cell("213").boy().help()
      .go("назад", "194", {0.26, -0.63})
      .go("вперед", "225", {0.07, 0.18})
      .use("empty", "339").noflags({"брал перчатку"}).noitems({"4-перчатка"})
      .obj("empty", {206.5, -205.04, 0}, 0, {1, 1, 1}, "не брал перчатку");
  w.cell("339").key().sound("Use")
      .next("213")
      .give("4-перчатка").set("брал перчатку", true).set("не брал перчатку", false);
  w.cell("225").boy().help()
      .go("назад", "213", {0.26, -0.63})
      .go("вперед", "265", {0.07, 0.18}).linkSound("LiftOpen")
      .use("empty", "240")
      .obj("empty", {-221, -81.4, 0}, 0, {1, 1, 1});
  w.cell("240").help().sound("114-b")
      .next("240-b");
  // Three separate puzzles meet here. "empty" needs "палец" from "241", "empty2" needs the cups
  // game won, and "4-бусы" from "293" reveals the passage behind "343". Each target cell changes a
  // flag its own link tests, so each works once.
  w.cell("240-b").boy().help()
      .go("назад", "225", {0.26, -0.63}).linkSound("DoorB")
      .use("empty", "281").flags({"не знает что за картиной", "палец"}).noflags({"за картиной"})
      .use("empty2", "286").flags({"не забирал бабки", "выиграл"})
      .item("4-бусы", "271").noflags({"знает где потайной ход"}).items({"4-бусы"})
      .obj("empty", {-73.5, 129.2, 0}, 0, {1, 1, 1}, "не знает что за картиной")
      .obj("empty2", {-309, 239, 0}, 0, {1, 1, 1}, "не забирал бабки");
  w.cell("281").key().sound("281")
      .next("240-b", 2)
      .set("палец", false).set("не знает что за картиной", false).set("за картиной", true);
  // Clearing "не забирал бабки" closes this link for good, so the money used up in "228" cannot be
  // had twice.
  w.cell("286").key().sound("286")
      .next("240-b")
      .give("4-баксы").set("не забирал бабки", false).set("выиграл", false);
  w.cell("271").key().sound("271")
      .next("240-b", 3)
      .take("4-бусы").set("знает где потайной ход", true);

  // The lift, down and up.
  w.cell("265").help().sound("LiftGO")
      .next("341").linkSound("LiftOpen")
      .obj("4-лифт-едет-вниз", {209, 44, 0}, 0, {2.5, 5, 1});
  w.cell("265-2").pic("265").help().sound("LiftGO")
      .next("225").linkSound("LiftOpen")
      .obj("4-лифт-едет-вверх", {209, 44, 0}, 0, {2.5, 5, 1});
  w.cell("341").boy().help()
      .go("назад", "265-2", {0.26, -0.63}).linkSound("LiftOpen")
      .go("налево", "198", {-0.77, -0.37})
      .go("вперед", "224", {0.95, -0.13}).linkSound("Door")
      .go("вперед-налево", "358", {-0.11, 0.17});

  // The washroom and its cubicles.
  w.cell("198").boy().help()
      .go("назад", "341", {0.26, -0.63})
      .use("empty", "283").noflags({"смыл", "смыл2"}).linkSound("Door")
      .use("empty", "272-b").flags({"смыл"}).noflags({"смыл2"}).linkSound("Door")
      .use("empty", "283").flags({"смыл", "смыл2"}).linkSound("Door")
      .use("empty2", "223").noflags({"транса фотал", "смыл"}).linkSound("Door")
      .use("empty2", "223-b").flags({"смыл"}).linkSound("Door")
      .use("empty3", "343").linkSound("Door")
      .use("4-мыло-в-кармане", "359").flags({"не исп мыло"}).at({0.82, -0.2})
      .obj("empty", {-218, 137, 0}, 0, {1, 1, 1})
      .obj("empty2", {-72, 137, 0}, 0, {1, 1, 1})
      .obj("empty3", {75, 137, 0}, 0, {1, 1, 1})
      .obj("4-мыло-в-кармане", {279.9, 36.5, 0}, 0, {0.3, 0.2, 1}, "не исп мыло")
      .active("4-вода-в-раковине", {248.7, 87.9}, 0, {1.2, 0.7, 1}, "покажи воду", {-650, 0});
  // The soap must be used here before the picture is taken in "223": "361" has a way back to "198"
  // only when "исп мыло" is true.
  w.cell("359").boy().help()
      .go("назад", "198", {0.26, -0.63})
      .use("4-мыло-в-кармане-2", "387").noflags({"исп мыло"}).linkSound("Use")
      .obj("4-мыло-в-кармане-2", {234, -90, 0}, 0, {0.5, 0.5, 1}, "не исп мыло")
      .obj("4-вода-в-раковине-2", {-7.63, -52.84, 0}, 0, {3.8, 0.5, 1}, "исп мыло");
  w.cell("387").key().sound("387")
      .next("359", 1.5)
      .set("не исп мыло", false).set("исп мыло", true).set("покажи воду", true);
  // The only place that gives the paper, through "333". While "смыл" is true and "смыл2" is false
  // the door of "198" leads to "272-b" instead, so the paper has to be carried before "259" is
  // reached.
  w.cell("283").help()
      .go("назад", "198", {0.26, -0.63}).linkSound("Door")
      .use("4-туалетная-бумага-на-стене", "333").flags({"не брал бумагу"})
      .obj("4-туалетная-бумага-на-стене", {156.9, 121.7, 0}, 0, {0.8, 1, 1}, "не брал бумагу");
  w.cell("333").key().sound("Use")
      .next("283")
      .give("4-туалетная-бумага").set("не брал бумагу", false);
  // Exactly one of the two links fits, by whether the camera was used before. The cell is entered
  // once: "198" asks for "транса фотал" to be false, and both targets set it.
  w.cell("223").help()
      .go("назад", "198", {0.26, -0.63}).linkSound("Door")
      .item("4-фотоаппарат", "233").noflags({"уже фоткал"}).items({"4-фотоаппарат"})
      .item("4-фотоаппарат", "233-2").flags({"уже фоткал"}).items({"4-фотоаппарат"});
  // This is the first use, so the camera stays, and "347" will now open "336-2" instead of "336".
  // The key point list names "336", so it is renamed to the cell the player can still reach.
  w.cell("233").help().sound("233")
      .next("361")
      .set("транса фотал", true).set("уже фоткал", true)
      .renameKeyPoint("336", "336-2");
  w.cell("233-2").pic("233").help().sound("233")
      .next("361")
      .take("4-фотоаппарат").set("транса фотал", true)
      .renameKeyPoint("336", "336-2");
  // Three of the four ways lead to a game over: "195" passes through "379", and "379" goes on to
  // "391" and "211". Only "налево" with "исп мыло" true goes to "195-2", "203" and "259", back to
  // the washroom.
  w.cell("361").key().help().sound("361").out({"195", "195-2", "379"})
      .go("налево", "195", {-0.72, -0.28}).noflags({"исп мыло"})
      .go("налево", "195-2", {-0.72, -0.28}).flags({"исп мыло"})
      .go("направо", "379", {1, -0.28})
      .go("вперед", "379", {0.46, 0.25});
  w.cell("379").help().sound("379")
      .next("391");
  w.cell("391").help().sound("100A")
      .next("211");
  w.cell("195").help().sound("361")
      .next("379")
      .obj("4-мыло-в-кармане-2", {234, -90, 0}, 0, {0.5, 0.5, 1});
  w.cell("195-2").pic("195").help().sound("361")
      .next("203");
  w.cell("203").key().sound("203")
      .next("259", 1.5);
  // Besides giving "4-код2", setting "смыл" turns the first door of "198" to "272-b" and the
  // second to "223-b". Clearing "покажи воду" removes the water that "387" made visible.
  w.cell("259").help().sound("259")
      .next("198", 1.5)
      .give("4-код2").set("смыл", true).set("покажи воду", false);
  w.cell("223-b").boy().help()
      .go("назад", "198", {0.26, -0.63}).linkSound("Door");
  // The next link comes first: the paper must be used before the next button is pressed.
  w.cell("272-b").help().sound("272-b")
      .next("238")
      .item("4-туалетная-бумага", "269").items({"4-туалетная-бумага"})
      .obj("4-туалетная-бумага-на-стене", {209, 64, 0}, 0, {0.8, 1, 1}, "не брал бумагу");
  // Reached from "272-b" when the paper is not used there; the chain runs on through "243", "249"
  // and "257" to the game over in "211".
  w.cell("238").help().sound("238")
      .next("243");
  w.cell("243").help().sound("121")
      .next("249");
  w.cell("249").help().sound("249")
      .next("257");
  w.cell("257").help().sound("116-d")
      .next("211");
  w.cell("269").key().sound("269")
      .next("293")
      .take("4-туалетная-бумага");
  // Setting "смыл2" sends the first door back to "283", so "272-b" is not entered again and the
  // beads are given once.
  w.cell("293").sound("Use")
      .next("283")
      .give("4-бусы").set("смыл2", true);

  // The secret passage to the gym.
  w.cell("343").boy().help()
      .go("назад", "198", {0.26, -0.63}).linkSound("Door")
      .use("empty", "368").flags({"знает где потайной ход"})
      .obj("empty", {-133, 101, 0}, 0, {1, 1, 1}, "знает где потайной ход");
  w.cell("368").help().sound("114-b")
      .next("402");
  // The way to "сила": "248", "253", then "210", which sets the flag and returns to "343". The
  // condition keeps the scene from repeating.
  w.cell("402").boy().help()
      .go("назад", "343", {0.26, -0.63}).linkSound("DoorB")
      .use("empty", "248").noflags({"сила"}).linkSound("114-b")
      .obj("empty", {149, 137, 0}, 0, {1, 1, 1});
  w.cell("248").boy().key().loop("Gym")
      .next("253", 3).linkSound("Use");
  w.cell("253").sound("253").loop("Gym")
      .next("210");
  // "сила" is needed twice, for the key in "222" and for the chain in "295". So both
  // "4-ключ-от-сейфа" and "4-мяско" depend on the passage being found.
  w.cell("210").sound("210").loop("Gym").out({"345"})
      .next("343").linkSound("DoorB")
      .set("сила", true);

  w.cell("224").boy().help()
      .go("назад", "341", {0.26, -0.63}).linkSound("Door")
      .go("вперед-налево", "295", {-0.88, -0.13})
      .go("вперед-направо", "347", {0.94, -0.04}).noflags({"сфоткал"});
  // The counterpart of "223". With the camera unused, "336" keeps it; used before, "336-2" takes
  // it. Both set "сфоткал", which closes the link from "224" to here.
  w.cell("347").help().sound("347").loop("SexB")
      .go("назад", "224", {-0.19, -0.63})
      .item("4-фотоаппарат", "336").noflags({"уже фоткал"}).items({"4-фотоаппарат"})
      .item("4-фотоаппарат", "336-2").flags({"уже фоткал"}).items({"4-фотоаппарат"});
  w.cell("336").key().sound("336")
      .next("224")
      .give("4-фотка").set("сфоткал", true).set("уже фоткал", true);
  w.cell("336-2").pic("336").key().sound("336")
      .next("224")
      .take("4-фотоаппарат").give("4-фотка").set("сфоткал", true);
  // The two lock pictures stand at the same place under opposite flags, so one of them shows at a
  // time as long as "305" flips both flags in the same step.
  w.cell("295").boy().help()
      .go("назад", "224", {0.26, -0.63})
      .use("4-яблоко-нож", "318").noflags({"взял яблоко и нож"})
      .use("empty", "305").flags({"сила", "не сломал цепь"}).linkSound("Use")
      .obj("empty", {224, 44, 0}, 0, {1, 1, 1}, "не сломал цепь")
      .obj("4-яблоко-нож", {-350.9, -84.2, 0}, 0, {0.5, 0.5, 1}, "не взял яблоко и нож")
      .obj("4-замок", {223.2, 39.4, 0}, 0, {1.7, 0.8, 1}, "не сломал цепь")
      .obj("4-замок-сломан", {223.2, 39.4, 0}, 0, {1.7, 0.8, 1}, "сломал цепь");
  w.cell("318").key().sound("Use")
      .next("295")
      .give("4-яблоко").give("4-нож").set("взял яблоко и нож", true).set("не взял яблоко и нож", false);
  w.cell("305").key().sound("305")
      .next("295")
      .give("4-мяско").set("сломал цепь", true).set("не сломал цепь", false);

  // The guarded part.
  w.cell("358").boy().help()
      .go("направо", "341", {1, -0.6})
      .go("вперед", "362", {0.11, 0.1});
  // The guard is one picture drawn twice at the same place. Paying turns him round, by x scale 1
  // under "не заплатил" and -1 under "заплатил".
  w.cell("362").boy().help()
      .go("налево", "274", {-0.66, -0.19})
      .go("направо", "280", {0.78, -0.19})
      .go("назад", "358", {0.26, -0.63})
      .go("вперед", "290", {0.11, 0.22})
      .obj("4-охранник1", {105.1, 222.3, 0}, 0, {1, 1.5, 1}, "не заплатил")
      .obj("4-охранник1", {105.1, 222.3, 0}, 0, {-1, 1.5, 1}, "заплатил");
  // "empty" leads on to "268" once "заплатил" is true and to the refusal "228-b" before. The money
  // can be used here or in "228-b"; both lead to "228", which takes it and flips the pair of
  // flags.
  w.cell("290").pic("290-b").boy().help().out({"362", "268", "228"})
      .go("назад", "362", {0.26, -0.63})
      .use("empty", "268").flags({"заплатил"}).linkSound("DoorA")
      .use("empty", "228-b").noflags({"заплатил"})
      .item("4-баксы", "228").flags({"не заплатил"}).items({"4-баксы"})
      .obj("4-охранник2", {105, 150, 0}, 0, {2, 3, 1}, "не заплатил")
      .obj("4-охранник2", {175, 150, 0}, 0, {-2, 3, 1}, "заплатил")
      .obj("empty", {18, 206, 0}, 0, {-1, 1.5, 1}, "заплатил");
  w.cell("228-b").help().sound("228-b").out({"290"})
      .next("290")
      .item("4-баксы", "228").flags({"не заплатил"}).items({"4-баксы"});
  w.cell("228").key().sound("228")
      .next("290")
      .take("4-баксы").set("заплатил", true).set("не заплатил", false);
  w.cell("268").boy().help()
      .go("назад", "290", {0.26, -0.63}).linkSound("DoorB")
      .item("4-карта", "268-b").items({"4-карта"})
      .thinkAt("4-карта", {-184.9, 101.5});
  w.cell("268-b").help().sound("268-b")
      .next("396");
  // Starts a scene that asks for three items in turn: "4-нож" here, "4-скотч" in "279", "4-фотка"
  // in "291". Pressing next in either of the last two breaks it off and leads back to "362".
  w.cell("280").help()
      .go("назад", "362", {0.26, -0.63})
      .item("4-нож", "279").items({"4-нож"}).noitems({"4-карта"});
  w.cell("279").help().sound("279")
      .next("391-b")
      .item("4-скотч", "291").items({"4-скотч"})
      .thinkAt("4-скотч", {272, -221});
  // Sounds like "391" but is no game over: it returns to "362", so a player without "4-скотч" may
  // come back later.
  w.cell("391-b").help().sound("100A")
      .next("362");
  w.cell("291").help().sound("291")
      .next("362")
      .item("4-фотка", "191").items({"4-фотка"});
  // All three items are taken only here, at the end, so a scene broken off earlier costs nothing.
  w.cell("191").key().sound("191")
      .next("362")
      .take("4-фотка").take("4-нож").take("4-скотч").give("4-карта");
  // The meat leads to "256", "256-b" and "338", which gives "4-код3" and returns here. The apple
  // leads to a game over.
  w.cell("274").boy().help().out({"362", "256"})
      .go("назад", "362", {0.26, -0.63})
      .item("4-яблоко", "374").items({"4-яблоко"})
      .item("4-мяско", "256").noflags({"исп мяско"}).items({"4-мяско"})
      .obj("4-деталь-274", {13.9, 172.8, 0}, 0, {2.15, 3.8, 1}, "исп мяско");
  w.cell("256").key().sound("256")
      .next("256-b")
      .take("4-мяско").set("исп мяско", true);
  w.cell("256-b").sound("256-b")
      .next("338");
  w.cell("338").sound("Use")
      .next("274")
      .give("4-код3");

  // The apple used in "274": the chain to a game over.
  w.cell("374").sound("374")
      .next("393")
      .take("4-яблоко");
  w.cell("393").sound("393")
      .next("383");
  w.cell("383").sound("383")
      .next("270");
  w.cell("270").sound("270")
      .next("270-b");
  w.cell("270-b").sound("270-b")
      .next("364");
  w.cell("364").sound("364")
      .next("364-b");
  w.cell("364-b").sound("364-b")
      .next("394");
  w.cell("394").sound("394")
      .next("397");
  w.cell("397").sound("397")
      .next("398");
  w.cell("398").sound("398")
      .next("398-b");
  // The picture is named outright because its file name has an underscore where the cell name has
  // a hyphen; "398-c" does the same.
  w.cell("398-b").pic("398_b").sound("398-b")
      .next("398-c");
  w.cell("398-c").pic("398_c").sound("398-c")
      .next("399");
  w.cell("399").sound("399")
      .next("399-b");
  // Ends the chain that began with the apple in "374", without passing through "211".
  w.cell("399-b").sound("399-b").out({"399-b"})
      .next("080")
      .end("gameover");

  // Any one of the four opens the finale, but only with all four carried.
  w.cell("396").help().loop("117-b").out({"290", "159"})
      .go("назад", "290", {0.26, -0.63}).linkSound("DoorB")
      .item("4-код1", "159").items({"4-код1", "4-код2", "4-код3", "4-ключ-от-сейфа"})
      .item("4-код2", "159").items({"4-код1", "4-код2", "4-код3", "4-ключ-от-сейфа"})
      .item("4-код3", "159").items({"4-код1", "4-код2", "4-код3", "4-ключ-от-сейфа"})
      .item("4-ключ-от-сейфа", "159").items({"4-код1", "4-код2", "4-код3", "4-ключ-от-сейфа"});

  // The finale.
  w.cell("159").key().sound("159")
      .next("159-b", 2)
      .take("4-код1").take("4-код2").take("4-код3").take("4-ключ-от-сейфа").take("4-фотоаппарат")
      .take("4-яблоко").take("4-карта").take("4-перчатка").take("4-скотч").take("4-нож")
      .end("end4-d");
  w.cell("159-b").sound("159-b")
      .next("159-c", 1.5);
  w.cell("159-c").sound("159-c")
      .next("131", 1.5);
  // The ending names do not run in playing order: "159" has "end4-d", this cell "end4", "168-b"
  // "end4-b" and "329" "end4-c".
  w.cell("131")
      .next("168-b", 1)
      .end("end4");
  w.cell("168-b").sound("Happy")
      .next("133")
      .label("TFP", {0, -94}, {1.3, 1.3})
      .end("end4-b");
  // The "налево" stands off screen: only the pick-up button on "empty" is seen.
  w.cell("133").out({"389"})
      .go("налево", "389", {-3, -0.6})
      .use("empty", "389")
      .obj("empty", {-60, 150, 0}, 0, {1, 1, 1});
  w.cell("389").sound("121")
      .next("329", 1);
  w.cell("329").sound("Win").out({"329"})
      .next("080", 10)
      .label("FT1", {-0.2, 259}, {1.3, 1.3})
      .label("FT2", {-204, -183.24}, {1.3, 1.3})
      .label("FT3", {331.2, -151.39}, {1.3, 1.3})
      .end("end4-c");

  // Matches the cells marked .key() above, with one exception: "336-2" is marked but not listed,
  // since it comes in through renameKeyPoint in "233" or "233-2". Keep the marks and this list in
  // step when adding a cell.
  w.keyPoints({"219", "365", "241", "339", "281", "286", "371", "353", "387", "333", "361", "203",
               "269", "271", "248", "336", "318", "305", "191", "256", "228", "229", "159"});
}

// clang-format on

// What the game knows of this level beyond its flags and cells: its start,
// its items and the rules that name them.
LevelSection sectionOfLevel4() {
  LevelSection s;
  s.flags = writeFlags4;
  s.cells = writeLevel4;
  // Must be the name of a cell that writeLevel4 writes. "160" has no .boy() and only leads on to
  // "166", which fits the hidden start below.
  s.firstCell = "160";
  s.costume = "Boy";
  s.boy = BoyAtStart::Hidden;
  s.tune = 4;
  s.tuneFadesIn = true;
  // The sixteen names that some cell hands out with .give. Scenery such as "4-замок" or
  // "4-мыло-в-кармане" is placed by .obj and never given, so it is not listed. The spelling must
  // match the cells exactly.
  s.items = {"4-баксы",
             "4-бусы",
             "4-карта",
             "4-ключ-от-сейфа",
             "4-код1",
             "4-код2",
             "4-код3",
             "4-мяско",
             "4-нож",
             "4-перчатка",
             "4-пульт",
             "4-скотч",
             "4-туалетная-бумага",
             "4-фотка",
             "4-фотоаппарат",
             "4-яблоко"};
  return s;
}

}  // namespace wobblix
