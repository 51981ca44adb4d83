// web_library.js -- the page services the game's C++ side calls (web_page.cpp);
// each hands over to the page object web_pre.js made.
mergeInto(LibraryManager.library, {
  // SDL's web audio calls these from its own JavaScript, which the linker
  // does not see.
  wobblix_web_set_playing__deps: ['$autoResumeAudioContext', '$dynCall'],
  wobblix_web_set_playing: function (inLevel) {
    Module['wobblixPage'].setPlaying(inLevel !== 0);
  },
  wobblix_web_set_texts: function (turnPhone, closeTab, playAgain) {
    Module['wobblixPage'].setTexts(UTF8ToString(turnPhone), UTF8ToString(closeTab), UTF8ToString(playAgain));
  },
  wobblix_web_first_frame: function () {
    Module['wobblixPage'].firstFrame();
  },
  wobblix_web_quit_screen: function () {
    Module['wobblixPage'].quitScreen();
  },
  wobblix_web_open_url: function (url) {
    return Module['wobblixPage'].openUrl(UTF8ToString(url)) ? 1 : 0;
  },
  wobblix_web_share: function (path, subject, text) {
    Module['wobblixPage'].share(UTF8ToString(path), UTF8ToString(subject), UTF8ToString(text));
  },
  wobblix_web_fault: function (line) {
    Module['wobblixPage'].fault(UTF8ToString(line));
  },
  wobblix_web_log: function (line) {
    Module['wobblixPage'].log(UTF8ToString(line));
  },
  wobblix_web_language_chosen: function (name) {
    Module['wobblixPage'].languageChosen(UTF8ToString(name));
  },
  wobblix_web_sleep_for: function (ms) {
    Module['wobblixPage'].sleepFor(ms);
  },
  // The language the page's address asks for (?lang=), "" for none, into
  // the caller's buffer.
  wobblix_web_asked_language: function (buffer, size) {
    stringToUTF8(Module['wobblixAskedLanguage'] || '', buffer, size);
  },
});
