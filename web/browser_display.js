// The page side of the program's browser display (its C++ half is
// src/platform/backends/browser.cpp), linked into the module as an
// Emscripten JS library. A run's state lives in Module.scPage. What the
// page gives a run (web/module.js): Module.canvas (none for a run that shows
// nothing), Module.fullscreenTarget, and Module.onStart(), onPrintout() (the
// printer file has grown), onSay(line, lang) and onCurrentLine(line, lang)
// (the screen's text mirror) and onEnd(status); Module.close() ends the run
// at once. The printer file is Module.printerFile (web/printer_file.js).

mergeInto(LibraryManager.library, {
  sc_page_start__deps: ['sc_page_unlock_audio'],
  sc_page_start: function() {
    var canvas = Module['canvas'] || null;
    var page = Module['scPage'] = {
      canvas: canvas,
      context: canvas ? canvas.getContext('2d', {alpha: false}) : null,
      image: null,
      frames: 0,           // animation frames seen
      wake: null,          // ends the current wait early (a key came)
      closed: false,       // the page has ended the run
      ended: false,
      audio: null, oscillator: null, gain: null,
      printed: 0,          // printer file bytes the page has been told of
    };
    Module['close'] = function() {
      page.closed = true;
      if (page.wake) page.wake();
    };
    if (canvas) {
      var tick = function() {
        page.frames++;
        if (!page.ended && !page.closed) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      canvas.addEventListener('keydown', function(e) {
        if (page.ended) return;
        var flags = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) | (e.repeat ? 16 : 0);
        var stack = stackSave();
        var handled = _sc_page_key_down(allocateUTF8OnStack(e.key), allocateUTF8OnStack(e.code), flags);
        stackRestore(stack);
        if (handled) e.preventDefault();
      }, true);
      canvas.addEventListener('mousedown', function() {
        canvas.focus({preventScroll: true});
        _sc_page_unlock_audio();
      });
      canvas.focus({preventScroll: true});
    }
    if (Module['onStart']) Module['onStart']();
    return canvas ? 1 : 0;
  },

  sc_page_closed: function() { return Module['scPage'].closed ? 1 : 0; },

  sc_page_frames: function() { return Module['scPage'].frames; },

  sc_page_paint: function(rgba, x, y, w, h) {
    var page = Module['scPage'];
    if (!page.image || page.image.data.buffer !== HEAPU8.buffer)  // the first paint, or the memory has grown
      page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 350 * 4), 640, 350);
    page.context.putImageData(page.image, 0, 0, x, y, w, h);
  },

  // A wait of 0 goes on as soon as the browser has taken its events: a
  // message, which no timer clamping delays (one channel for the page's
  // every module, so that none keeps a module alive).
  $scSoon: function(fn) {
    var soon = globalThis.scSoon;
    if (!soon) {
      if (typeof MessageChannel === 'undefined') return setTimeout(fn, 0);
      var channel = new MessageChannel(), queue = [];
      channel.port1.onmessage = function() { queue.shift()(); };
      soon = globalThis.scSoon = function(f) {
        queue.push(f);
        channel.port2.postMessage(0);
      };
    }
    soon(fn);
  },

  // A key wakes it from inside the module (sc_page_wake): the program goes
  // on once that call has returned.
  sc_page_wait__deps: ['$scSoon'],
  sc_page_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var page = Module['scPage'], timer = null, done = false;
      var resume = function() {
        if (done) return;
        done = true;
        if (timer !== null) clearTimeout(timer);
        page.wake = null;
        Promise.resolve().then(wakeUp);
      };
      page.wake = resume;
      if (ms > 0) timer = setTimeout(resume, ms);
      else scSoon(resume);
    });
  },

  sc_page_next_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = false;
      requestAnimationFrame(function() { if (!done) { done = true; wakeUp(1); } });
      setTimeout(function() { if (!done) { done = true; wakeUp(0); } }, 100);
    });
  },

  sc_page_wake: function() { if (Module['scPage'].wake) Module['scPage'].wake(); },

  sc_page_unlock_audio: function() {
    var page = Module['scPage'];
    try {
      if (!page.audio) {
        var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
        if (!Context) return;
        page.audio = new Context();
      }
      if (page.audio.state === 'suspended') page.audio.resume();
    } catch (e) {}
  },

  sc_page_tone: function(hz) {
    var page = Module['scPage'];
    try {
      if (!page.audio || page.audio.state !== 'running') return;  // silent until the user's first key or click
      if (!page.oscillator) {
        page.gain = page.audio.createGain();
        page.gain.gain.value = 0.08;
        page.gain.connect(page.audio.destination);
        page.oscillator = page.audio.createOscillator();
        page.oscillator.type = 'square';
        page.oscillator.connect(page.gain);
        page.oscillator.frequency.value = hz;
        page.oscillator.start();
      } else {
        page.oscillator.frequency.value = hz;
      }
    } catch (e) {}
  },

  sc_page_no_tone: function() {
    var page = Module['scPage'];
    try {
      if (page.oscillator) {
        page.oscillator.stop();
        page.oscillator.disconnect();
        page.gain.disconnect();
      }
    } catch (e) {}
    page.oscillator = null;
  },

  sc_page_toggle_fullscreen: function() {
    var page = Module['scPage'];
    try {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else {
        var target = Module['fullscreenTarget'] || page.canvas;
        target.requestFullscreen().then(function() { page.canvas.focus({preventScroll: true}); }, function() {});
      }
    } catch (e) {}
  },

  sc_page_printed: function() {
    var page = Module['scPage'], size = Module['printerFile'].size;
    if (size === page.printed) return;
    page.printed = size;
    if (Module['onPrintout']) Module['onPrintout']();
  },

  sc_page_say: function(text, lang) {
    if (Module['onSay']) Module['onSay'](UTF8ToString(text), UTF8ToString(lang));
  },

  sc_page_current_line: function(text, lang) {
    if (Module['onCurrentLine']) Module['onCurrentLine'](UTF8ToString(text), UTF8ToString(lang));
  },

  sc_page_end: function(status) {
    var page = Module['scPage'];
    page.ended = true;
    try {
      if (page.audio) page.audio.close();
    } catch (e) {}
    page.audio = null;
    if (Module['onEnd']) Module['onEnd'](status);
  },
});
