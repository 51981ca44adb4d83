// web_audio_library.js -- the page's side of the game's sound (web_audio.cpp):
// every clip an AudioBuffer, every source a GainNode, every play an
// AudioBufferSourceNode, so the browser's audio thread does the mixing and
// the page's main thread is not called while sound plays. A made-up tune
// arrives in parts; each part plays as it comes, one after another, and
// once the tune is whole it loops as one buffer. The audio context itself is
// made at the page's first gesture: a phone lets sound start only then, and
// a browser's first context costs tens of milliseconds of the page's start.
mergeInto(LibraryManager.library, {
  $WobblixAudio: {
    Context: null,    // the browser's AudioContext, made at the first gesture as ctx
    ctx: null,
    maker: null,      // an offline context that makes and decodes buffers until then
    gains: {},        // source id -> its gain, kept for sources made later
    asked: [],        // loops and music asked for before the context: { source, id, loop, music }
    rate: 22050,      // the game's own samples
    lead: 0.05,       // seconds between asking for a tune and its first part
    ahead: 2,         // seconds of a tune's parts played ahead of the audio clock
    clips: {},        // sound id -> AudioBuffer (made-up effects, decoded files)
    tunes: {},        // sound id -> { data: AudioBuffer, filled, total }
    decoding: {},     // sound id -> its last request to the browser's decoder
    sources: {},      // source id -> { gain, main: voice, shots: [voice] }
    music: null,      // the voice of the one tune playing
    shots: 0,         // one-shots ringing now, every source's
    started: 0,       // voices started since the page opened, for tests
    parts: 0,
    late: 0,          // parts that came after their time, each a gap in the tune
    slices: { count: 0, ms: 0, longestMs: 0 },  // the main thread's time making tunes
    // A voice: { source, nodes: [], ended, tune (sound id), t0, upTo, loop }

    source: function (id) {
      var a = WobblixAudio;
      var s = a.sources[id];
      if (!s) {
        s = { gain: a.ctx.createGain(), main: null, shots: [] };
        if (a.gains[id] !== undefined) s.gain.gain.value = a.gains[id];
        s.gain.connect(a.ctx.destination);
        a.sources[id] = s;
      }
      return s;
    },
    halt: function (v) {
      if (!v || v.ended) return;
      v.ended = true;
      v.nodes.forEach(function (n) {
        n.onended = null;
        try { n.stop(); } catch (e) { /* never started */ }
        n.disconnect();
      });
      v.nodes = [];
    },
    node: function (v, buffer, when, offset) {
      var a = WobblixAudio;
      var n = a.ctx.createBufferSource();
      n.buffer = buffer;
      n.connect(a.source(v.source).gain);
      n.start(when, offset || 0);
      v.nodes.push(n);
      n.onended = function () {
        n.disconnect();
        var i = v.nodes.indexOf(n);
        if (i >= 0) v.nodes.splice(i, 1);
        var t = v.tune === null ? null : a.tunes[v.tune];
        if (v.nodes.length === 0 && (!t || v.upTo >= t.total)) {
          v.ended = true;
          if (v.onended) v.onended();
        }
      };
      return n;
    },
    buffer: function (n) {
      var a = WobblixAudio;
      return (a.ctx || a.maker).createBuffer(1, Math.max(n, 1), a.rate);
    },
    forget: function (source) {
      var a = WobblixAudio;
      a.asked = a.asked.filter(function (w) { return w.source !== source; });
    },
    unlock: function () {
      var a = WobblixAudio;
      if (a.ctx || !a.Context) return;
      // At twice the game's rate its samples fall on the context's frames,
      // and 'playback' lets the browser wake its audio thread less often.
      try {
        a.ctx = new a.Context({ sampleRate: 44100, latencyHint: 'playback' });
      } catch (e) {
        try {
          a.ctx = new a.Context();
        } catch (e2) {
          a.Context = null;
          return;
        }
      }
      var asked = a.asked;
      a.asked = [];
      asked.forEach(function (w) { _wobblix_web_audio_play(w.source, w.id, w.loop, w.music); });
    },
    // A time on the context's clock a little ahead, on a whole frame of it.
    soon: function () {
      var c = WobblixAudio.ctx;
      return Math.round((c.currentTime + WobblixAudio.lead) * c.sampleRate) / c.sampleRate;
    },
    // Plays what the tune holds beyond what the voice has played, up to a
    // little ahead of the audio clock, and once the tune is whole the rest
    // of it from the whole buffer, looping there: the parts that wait hold
    // a second or two of samples, not a second copy of the tune. A part
    // ends with the sample after it, so that the browser's resampling
    // between the game's rate and its own runs across the join as across
    // any two samples.
    feed: function (v) {
      var a = WobblixAudio;
      var t = a.tunes[v.tune];
      if (!t || v.ended || v.upTo >= t.total) return;
      var whole = t.filled === t.total;
      // The tune's time is set by its first part: a page busy when the tune
      // was asked for starts it late rather than with a gap after its start.
      if (v.t0 === null) {
        if (t.filled < 2 && !whole) return;
        v.t0 = a.soon();
      }
      var when = v.t0 + v.upTo / a.rate;
      // A part that comes late (the page was busy past the end of the one
      // before) leaves a gap rather than cutting into what plays.
      if (a.ctx.state === 'running' && when < a.ctx.currentTime + 0.01) {
        var now = a.soon();
        v.t0 += now - when;
        when = now;
        a.late++;
      }
      if (whole) {
        var rest = a.node(v, t.data, when, v.upTo / a.rate);
        rest.loop = v.loop;
        v.upTo = t.total;
        return;
      }
      var ahead = Math.floor((a.ctx.currentTime + a.ahead - v.t0) * a.rate);
      var end = Math.min(t.filled - 1, ahead);
      if (end <= v.upTo) return;
      var all = t.data.getChannelData(0);
      var part = a.buffer(end - v.upTo + 1);
      var samples = part.getChannelData(0);
      samples.set(all.subarray(v.upTo, end + 1));
      a.node(v, part, when).stop(v.t0 + end / a.rate);
      a.parts++;
      v.upTo = end;
    },
  },

  wobblix_web_audio_open__deps: ['$WobblixAudio', 'wobblix_web_audio_play'],
  wobblix_web_audio_open: function () {
    var a = WobblixAudio;
    a.Context = window.AudioContext || window.webkitAudioContext;
    if (!a.Context) return 0;
    try {
      a.maker = new OfflineAudioContext(1, 1, 44100);
    } catch (e) {
      // Without one the context is made now.
      a.unlock();
      if (!a.ctx) return 0;
    }
    // The page makes it on the first gesture (unlock), resumes it on the
    // next ones and suspends it while hidden.
    Module['wobblixAudio'] = {
      get context() { return a.ctx; },
      unlock: a.unlock,
      status: function () {
        var playing = [];
        Object.keys(a.sources).forEach(function (id) {
          var s = a.sources[id];
          if (s.main && !s.main.ended) playing.push(+id);
        });
        if (a.music && !a.music.ended && playing.indexOf(a.music.source) < 0) playing.push(a.music.source);
        var m = a.music && !a.music.ended ? a.music : null;
        var tune = m && m.tune !== null ? a.tunes[m.tune] : null;
        var buffer = m && m.nodes.length ? m.nodes[m.nodes.length - 1].buffer : null;
        return {
          state: a.ctx ? a.ctx.state : 'not made',
          asked: a.asked.length,
          started: a.started,  // voices, every kind
          parts: a.parts,      // parts of tunes played as they were made
          late: a.late,
          slices: a.slices,
          playing: playing.length,
          oneShots: a.shots,
          // The music's gain, how much of it is made, and how long it is
          // ('tune': made up here, 'clip': decoded by the browser).
          music: m ? { source: m.source, gain: a.source(m.source).gain.gain.value,
                       kind: tune ? 'tune' : 'clip', made: tune ? tune.filled / tune.total : 1,
                       seconds: tune ? tune.total / a.rate : (buffer ? buffer.duration : 0) } : null,
        };
      },
    };
    return 1;
  },

  wobblix_web_audio_close__deps: ['$WobblixAudio', 'wobblix_web_audio_drop_source'],
  wobblix_web_audio_close: function () {
    var a = WobblixAudio;
    Object.keys(a.sources).forEach(function (id) { _wobblix_web_audio_drop_source(+id); });
    a.clips = {};
    a.tunes = {};
    a.asked = [];
    if (a.ctx) a.ctx.close();
  },

  wobblix_web_audio_clip__deps: ['$WobblixAudio'],
  wobblix_web_audio_clip: function (id, samples, n) {
    var a = WobblixAudio;
    var b = a.buffer(n);
    if (n > 0) b.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + n));
    a.clips[id] = b;
  },

  // The browser decodes an artist's file off the main thread; the game
  // hears back with the buffer's size, or why not.
  wobblix_web_audio_decode__deps: ['$WobblixAudio'],
  wobblix_web_audio_decode: function (id, bytes, n) {
    var a = WobblixAudio;
    var copy = HEAPU8.slice(bytes, bytes + n).buffer;
    // A sound freed while decoding, or asked for again meanwhile, hears
    // only from its last request.
    var request = {};
    a.decoding[id] = request;
    function answer(buffer, why) {
      if (a.decoding[id] !== request) return;
      delete a.decoding[id];
      if (buffer) a.clips[id] = buffer;
      var size = buffer ? buffer.length * buffer.numberOfChannels * 4 : -1;
      Module['ccall']('wobblix_web_audio_decoded', null, ['number', 'number', 'string'], [id, size, why]);
    }
    var p;
    try {
      p = (a.ctx || a.maker).decodeAudioData(copy, function (b) {
        answer(b, '');
      }, function (e) {
        answer(null, (e && e.message) || 'not a sound the browser knows');
      });
    } catch (e) {
      answer(null, (e && e.message) || String(e));
      return;
    }
    // Both the callbacks and the promise report; the callbacks answer.
    if (p && p.catch) p.catch(function () {});
  },

  wobblix_web_audio_tune__deps: ['$WobblixAudio'],
  wobblix_web_audio_tune: function (id, total) {
    var a = WobblixAudio;
    a.tunes[id] = { data: a.buffer(total), filled: 0, total: total };
  },

  wobblix_web_audio_tune_part__deps: ['$WobblixAudio'],
  wobblix_web_audio_tune_part: function (id, samples, n) {
    var a = WobblixAudio;
    var t = a.tunes[id];
    if (!t) return;
    t.data.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + n), t.filled);
    t.filled += n;
    if (a.music && a.music.tune === id) a.feed(a.music);
  },

  wobblix_web_audio_slice_took__deps: ['$WobblixAudio'],
  wobblix_web_audio_slice_took: function (ms) {
    var s = WobblixAudio.slices;
    s.count++;
    s.ms += ms;
    s.longestMs = Math.max(s.longestMs, ms);
  },

  wobblix_web_audio_free__deps: ['$WobblixAudio'],
  wobblix_web_audio_free: function (id) {
    var a = WobblixAudio;
    delete a.clips[id];
    delete a.tunes[id];
    delete a.decoding[id];
  },

  // A source's own clip; a music clip is the game's one music, whichever
  // source played the last.
  wobblix_web_audio_play__deps: ['$WobblixAudio'],
  wobblix_web_audio_play: function (source, id, loop, music) {
    var a = WobblixAudio;
    if (!a.ctx) {
      // Before the first gesture a clip played once is let go; a loop or
      // the music starts with the context.
      a.forget(source);
      if (music) a.asked = a.asked.filter(function (w) { return !w.music; });
      if (loop || music) a.asked.push({ source: source, id: id, loop: loop, music: music });
      return;
    }
    var s = a.source(source);
    a.halt(s.main);
    s.main = null;
    var v = { source: source, nodes: [], ended: false, tune: null, t0: a.soon(), upTo: 0, loop: loop !== 0 };
    a.started++;
    if (music) {
      a.halt(a.music);
      a.music = v;
    } else {
      s.main = v;
    }
    var t = a.tunes[id];
    if (t) v.tune = id;
    if (t && t.filled < t.total) {
      v.t0 = null;
      a.feed(v);
      return;
    }
    if (t) v.upTo = t.total;
    var b = t ? t.data : a.clips[id];
    if (!b) {
      v.ended = true;
      return;
    }
    // Only a tune's parts need a time to line up on; a clip starts now.
    var n = a.node(v, b, t ? v.t0 : 0);
    n.loop = v.loop;
  },

  wobblix_web_audio_shot__deps: ['$WobblixAudio'],
  wobblix_web_audio_shot: function (source, id, most) {
    var a = WobblixAudio;
    var b = a.clips[id];
    if (!a.ctx || !b || a.shots >= most) return 0;
    var s = a.source(source);
    var v = { source: source, nodes: [], ended: false, tune: null };
    a.shots++;
    a.started++;
    v.onended = function () {
      a.shots--;
      var i = s.shots.indexOf(v);
      if (i >= 0) s.shots.splice(i, 1);
    };
    s.shots.push(v);
    a.node(v, b, 0);
    return 1;
  },

  wobblix_web_audio_stop__deps: ['$WobblixAudio'],
  wobblix_web_audio_stop: function (source, oneShotsToo) {
    var a = WobblixAudio;
    a.forget(source);
    var s = a.sources[source];
    if (a.music && a.music.source === source) {
      a.halt(a.music);
      a.music = null;
    }
    if (!s) return;
    a.halt(s.main);
    s.main = null;
    if (!oneShotsToo) return;
    a.shots -= s.shots.length;
    s.shots.forEach(a.halt);
    s.shots = [];
  },

  wobblix_web_audio_playing__deps: ['$WobblixAudio'],
  wobblix_web_audio_playing: function (source) {
    var a = WobblixAudio;
    if (a.asked.some(function (w) { return w.source === source; })) return 1;
    var s = a.sources[source];
    if (s && s.main && !s.main.ended) return 1;
    return a.music && a.music.source === source && !a.music.ended ? 1 : 0;
  },

  wobblix_web_audio_gain__deps: ['$WobblixAudio'],
  wobblix_web_audio_gain: function (source, gain) {
    var a = WobblixAudio;
    a.gains[source] = gain;
    if (a.ctx) a.source(source).gain.gain.value = gain;
  },

  wobblix_web_audio_drop_source__deps: ['$WobblixAudio', 'wobblix_web_audio_stop'],
  wobblix_web_audio_drop_source: function (source) {
    var a = WobblixAudio;
    _wobblix_web_audio_stop(source, 1);
    delete a.gains[source];
    var s = a.sources[source];
    if (!s) return;
    s.gain.disconnect();
    delete a.sources[source];
  },
});
