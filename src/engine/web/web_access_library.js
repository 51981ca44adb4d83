// web_access_library.js -- the page's mirror of the screen, called by the
// game's C++ side (web_access.cpp); web_access_pre.js draws it.
mergeInto(LibraryManager.library, {
  wobblix_web_access_update: function (json) {
    Module['wobblixAccess'](UTF8ToString(json));
  },
});
