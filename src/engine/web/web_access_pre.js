// web_access_pre.js -- beside the canvas, what a screen reader reads of the
// game: a real button for each button a finger can reach, named in the
// game's language, and a polite live region saying where the player is and
// what is new. Runs inside the game's module before main.
(function () {
  'use strict';
  var box = null, list = null, live = null;
  var generation = 0, names = [];

  // Out of sight but in the accessibility tree, and reachable by Tab.
  var hidden = 'position:fixed;left:0;top:0;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
               'overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap;';

  function make() {
    box = document.createElement('div');
    box.id = 'wobblix-access';
    box.setAttribute('style', hidden);
    list = document.createElement('div');
    list.id = 'wobblix-access-buttons';
    live = document.createElement('div');
    live.id = 'wobblix-access-live';
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('role', 'status');
    box.appendChild(live);
    box.appendChild(list);
    // The keys on these buttons are the browser's (Tab to the next, Enter
    // to press); the game's own keys would press its focused button too.
    ['keydown', 'keyup', 'keypress'].forEach(function (type) {
      box.addEventListener(type, function (e) { e.stopPropagation(); });
    });
    var canvas = document.getElementById('canvas');
    if (canvas && canvas.parentNode) {
      canvas.parentNode.insertBefore(box, canvas.nextSibling);
    } else {
      document.body.appendChild(box);
    }
  }

  function call(name, index) {
    return Module['ccall'](name, 'number', ['number', 'number'], [generation, index]);
  }

  function button(index) {
    var b = document.createElement('button');
    b.type = 'button';
    // A click is what a screen reader's activation and the page's own
    // Enter and Space give: the game's tap of that button.
    b.addEventListener('click', function () { call('wobblix_web_access_tap', index); });
    b.addEventListener('focus', function () { call('wobblix_web_access_focus', index); });
    return b;
  }

  Module['wobblixAccess'] = function (json) {
    var s = JSON.parse(json);
    if (!box) make();
    document.documentElement.lang = s.lang;
    box.lang = s.lang;
    if (s.generation !== generation || s.buttons.join('\n') !== names.join('\n')) {
      generation = s.generation;
      names = s.buttons;
      while (list.children.length > names.length) list.removeChild(list.lastChild);
      while (list.children.length < names.length) list.appendChild(button(list.children.length));
      for (var i = 0; i < names.length; i++) {
        if (list.children[i].textContent !== names[i]) list.children[i].textContent = names[i];
      }
    }
    if (s.live) live.textContent = s.live;
  };
})();
