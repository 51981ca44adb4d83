// look_words.cpp -- the words of `look` and the focus in the seven languages
#include "host/look_words.h"

#include <array>
#include <cstddef>

namespace wobblix::host {
namespace {

// A name's position here is the index into Entry::text, kOwnNames and kTags, so a language must be
// added or moved in all four together. Names are matched as written: "Spain" finds index 2, while
// "Spanish" finds nothing.
constexpr std::array<std::string_view, 7> kLanguages = {"English", "Russian", "Spain", "French",
                                                        "China",   "Japan",   "Korean"};

// One row of the table. Rows are found by their word field and not by position, so kWords need not
// follow the order of the enum. If a word had two rows, the first would be used.
struct Entry {
  Word word;
  // Fewer than seven texts would still compile: the rest become empty views, and those languages
  // would show a blank.
  std::array<std::string_view, 7> text;  // in the order of kLanguages
};

// clang-format off
constexpr Entry kWords[] = {
    {Word::GoForward, {"go forward", "вперёд", "avanzar", "avancer", "向前走", "前へ進む", "앞으로 가기"}},
    {Word::GoLeft, {"go left", "налево", "ir a la izquierda", "aller à gauche", "向左走", "左へ行く", "왼쪽으로 가기"}},
    {Word::GoRight, {"go right", "направо", "ir a la derecha", "aller à droite", "向右走", "右へ行く", "오른쪽으로 가기"}},
    {Word::GoBack, {"go back", "назад", "volver", "revenir", "返回", "戻る", "뒤로 가기"}},
    {Word::GoForwardRight, {"go forward right", "вперёд направо", "avanzar a la derecha", "avancer à droite", "向右前方走", "右前へ進む", "오른쪽 앞으로 가기"}},
    {Word::GoForwardLeft, {"go forward left", "вперёд налево", "avanzar a la izquierda", "avancer à gauche", "向左前方走", "左前へ進む", "왼쪽 앞으로 가기"}},
    {Word::Next, {"next", "далее", "siguiente", "suivant", "继续", "次へ", "다음"}},
    {Word::Use, {"use", "использовать", "usar", "utiliser", "使用", "使う", "사용하기"}},
    {Word::LeaveLevel, {"leave the level", "выйти из уровня", "salir del nivel", "quitter le niveau", "离开本关", "レベルを出る", "레벨 나가기"}},
    {Word::MusicOn, {"music: on", "музыка: вкл.", "música: sí", "musique : oui", "音乐：开", "音楽：オン", "음악: 켜짐"}},
    {Word::MusicOff, {"music: off", "музыка: выкл.", "música: no", "musique : non", "音乐：关", "音楽：オフ", "음악: 꺼짐"}},
    {Word::EffectsOn, {"sound effects: on", "звуки: вкл.", "efectos de sonido: sí", "effets sonores : oui", "音效：开", "効果音：オン", "효과음: 켜짐"}},
    {Word::EffectsOff, {"sound effects: off", "звуки: выкл.", "efectos de sonido: no", "effets sonores : non", "音效：关", "効果音：オフ", "효과음: 꺼짐"}},
    {Word::Hint, {"hint", "подсказка", "pista", "indice", "提示", "ヒント", "힌트"}},
    {Word::GreyedOut, {"greyed out", "неактивна", "desactivado", "grisé", "不可用", "使えない", "비활성"}},
    {Word::Rate, {"rate the game", "оценить игру", "valorar el juego", "noter le jeu", "给游戏评分", "ゲームを評価", "게임 평가하기"}},
    {Word::Share, {"share", "поделиться", "compartir", "partager", "分享", "シェア", "공유하기"}},
    {Word::ShareFacebook, {"share on Facebook", "поделиться в Facebook", "compartir en Facebook", "partager sur Facebook", "分享到 Facebook", "Facebook でシェア", "Facebook에 공유하기"}},
    {Word::ShareVk, {"share on VK", "поделиться во ВКонтакте", "compartir en VK", "partager sur VK", "分享到 VK", "VK でシェア", "VK에 공유하기"}},
    {Word::Language, {"language", "язык", "idioma", "langue", "语言", "言語", "언어"}},
    {Word::Floor, {"floor", "этаж", "piso", "étage", "楼层", "階", "층"}},
    {Word::Locked, {"locked", "закрыт", "bloqueado", "verrouillé", "未解锁", "ロック中", "잠김"}},
    {Word::LevelOver, {"the level is over: any arrow goes on", "уровень пройден: любая стрелка ведёт дальше", "nivel terminado: cualquier flecha sigue", "niveau terminé : toute flèche continue", "本关结束：任意箭头继续", "レベル終了：どの矢印でも先へ", "레벨 끝: 아무 화살표나 누르면 계속"}},
    {Word::YouSee, {"you see", "видно", "ves", "tu vois", "你看到", "見えるもの", "보이는 것"}},
    {Word::Buttons, {"buttons", "кнопки", "botones", "boutons", "按钮", "ボタン", "버튼"}},
    {Word::Carrying, {"carrying", "с собой", "llevas", "tu portes", "携带", "持ち物", "가진 것"}},
    {Word::ThinkingOf, {"thinking of", "думает о", "piensa en", "pense à", "想着", "考えているもの", "생각하는 것"}},
    {Word::Nothing, {"nothing", "ничего", "nada", "rien", "无", "なし", "없음"}},
    {Word::HandPointsAt, {"the hint hand points at", "рука подсказки указывает на", "la mano de la pista señala", "la main de l'indice montre", "提示之手指向", "ヒントの手が指すもの", "힌트 손이 가리키는 것"}},
    {Word::Panel, {"panel", "окно", "ventana", "fenêtre", "面板", "パネル", "창"}},
    {Word::Cell, {"cell", "сцена", "escena", "scène", "场景", "場面", "장면"}},
    {Word::Menus, {"menus", "меню", "menús", "menus", "菜单", "メニュー", "메뉴"}},
    {Word::EndingCredits, {"ending credits", "финальные титры", "créditos finales", "générique de fin", "片尾字幕", "エンディング", "엔딩 크레딧"}},
    {Word::Texts, {"texts", "надписи", "textos", "textes", "文字", "文字", "글자"}},
    {Word::Current, {"the one on", "сейчас", "el actual", "l'actuelle", "当前", "使用中", "사용 중"}},
};
// clang-format on

constexpr std::array<std::string_view, 7> kOwnNames = {"English", "Русский", "Español", "Français",
                                                       "中文",    "日本語",  "한국어"};

// These are language codes and not country codes, so "Japan" at index 5 gives "ja" and "China" at
// index 4 gives "zh".
constexpr std::array<std::string_view, 7> kTags = {"en", "ru", "es", "fr", "zh", "ja", "ko"};

// Turns a language name into the shared index. The comparison is exact and minds case: "Korean"
// gives 6, while "korean" falls through to 0.
std::size_t indexOf(std::string_view language) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    if (kLanguages[i] == language) return i;
  }
  // Index 0 is English, which is what makes English the fallback of word() and languageTag(). A
  // caller can't tell this result from a real match on "English".
  return 0;
}

}  // namespace

// Scans the rows for w, then picks the column of the language: Word::Next with "French" takes
// column 3, "suivant". The view points into constant data, so it stays valid after the call.
std::string_view word(Word w, std::string_view language) {
  for (const Entry& e : kWords) {
    if (e.word == w) return e.text[indexOf(language)];
  }
  // Reached only for a Word that has no row. The compiler does not catch a new enumerator left out
  // of kWords; the player would see "?" instead.
  return "?";
}

// Shares the index of word(), so the tag agrees with the language the words come in: for an
// unknown name both are English.
std::string_view languageTag(std::string_view language) {
  return kTags[indexOf(language)];
}

// Searches by itself instead of calling indexOf(), whose 0 would turn an unknown name into
// "English". It returns a string of its own, since the fallback echoes the argument and a view of
// that could outlive the caller's text.
std::string ownName(std::string_view language) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i) {
    if (kLanguages[i] == language) return std::string(kOwnNames[i]);
  }
  return std::string(language);
}

}  // namespace wobblix::host
