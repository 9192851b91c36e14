// Whether this browser can run the game, asked before any other script of
// the page is loaded, in the oldest JavaScript there is, so that a browser
// that cannot gets a plain word in place of the game rather than a blank
// and a page error. The page's other scripts follow in order: all of them
// where the game can run; only the save slot's where the browser lacks
// WebGL alone, so that a save already in it can still be downloaded.
(function () {
  'use strict';

  // The oldest browsers the game runs on, as the README gives them: the
  // build targets them, and the language and library features the page
  // uses arrived in each together with the last of these.
  var oldest = 'Chrome or Edge 85, Firefox 79, or Safari 14.1 (iOS 14.5)';
  var emptyModule = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]);

  function hasWebAssembly() {
    try {
      return typeof WebAssembly === 'object' && WebAssembly.validate(emptyModule);
    } catch (error) {
      return false;
    }
  }

  // Logical assignment came with Chrome 85, Firefox 79 and Safari 14;
  // WeakRef with Chrome 84, Firefox 79 and Safari 14.1.
  function isRecentEnough() {
    try {
      new Function('"use strict"; let a = null; a ||= async () => ({...{a}}); return a;');
    } catch (error) {
      return false;
    }
    return typeof WeakRef === 'function' && !!window.indexedDB && !!window.Promise;
  }

  // A context as the game asks for one, let go of at once.
  function hasWebGL() {
    try {
      var context = document.createElement('canvas').getContext('webgl');
      if (!context)
        return false;
      var losing = context.getExtension('WEBGL_lose_context');
      if (losing)
        losing.loseContext();
      return true;
    } catch (error) {
      return false;
    }
  }

  function load(names) {
    for (var i = 0; i < names.length; i++) {
      var script = document.createElement('script');
      script.src = names[i];
      script.async = false;
      document.body.appendChild(script);
    }
  }

  function cannotPlay(lines) {
    document.getElementById('canvas').hidden = true;
    var message = document.getElementById('cannot-play');
    for (var i = 0; i < lines.length; i++) {
      var paragraph = document.createElement('p');
      paragraph.textContent = lines[i];
      message.appendChild(paragraph);
    }
    message.hidden = false;
  }

  if (!hasWebAssembly() || !isRecentEnough()) {
    cannotPlay(['Clodmere cannot run in this browser: it is too old for the game.',
                'Play it in ' + oldest + ' or newer.']);
    document.getElementById('below').hidden = true;
  } else if (!hasWebGL()) {
    window.withoutGame = true;
    cannotPlay(['Clodmere cannot start: this browser gives the page no WebGL, which the game draws with.',
                'Turn on hardware acceleration (or WebGL) in the browser\'s settings and reload the page, or ' +
                'play in another browser: ' + oldest + ' or newer.',
                'Your saved world is safe in this browser: "Download save" below keeps a copy of it.']);
    load(['slot.js', 'page.js']);
  } else {
    load(['slot.js', 'page.js', 'touch.js', 'gamepad.js', 'clodmere.js']);
  }
})();
