// audio.test.mjs -- the web build's sound, played by the browser's own audio
// nodes: started by the first gesture, heard, muted, files decoded by the
// browser, and a tune made in parts that joins into one loop without a seam
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { consoleLine, open, phonePage, requirePage, servedBrowser, touch, until } from './harness.mjs';

requirePage();

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const audio = (page) => page.evaluate(() => window.wobblix.status().audio);

// For evaluateOnNewDocument: counts the script processors the page makes
// (they run on its main thread) and puts an analyser beside every
// connection to a speaker, so window.loudness() is what the player hears.
function listen() {
  window.audioContexts = 0;
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      window.audioContexts++;
    }
  };
  window.scriptProcessors = 0;
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    window.scriptProcessors++;
    return make.apply(this, args);
  };
  const taps = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (to, ...rest) {
    if (to instanceof AudioDestinationNode) {
      if (!to.tap) {
        to.tap = this.context.createAnalyser();
        to.tap.fftSize = 4096;
        taps.push(to.tap);
      }
      connect.call(this, to.tap);
    }
    return connect.call(this, to, ...rest);
  };
  window.loudness = () => {
    const d = new Float32Array(4096);
    let most = 0;
    for (const t of taps) {
      t.getFloatTimeDomainData(d);
      for (const v of d) most = Math.max(most, Math.abs(v));
    }
    return most;
  };
}
const loudness = (page) => page.evaluate(() => window.loudness());
async function heard(page, what) {
  await until(what, async () => (await loudness(page)) > 0.01);
}
async function silent(page, what) {
  // A tenth of a second of silence in a row, at the analyser's window.
  await until(what, async () => (await loudness(page)) === 0);
}

// A key nobody binds: a gesture, as a player's first tap or key is.
async function gesture(page) {
  await page.keyboard.press('Shift');
  await until('the sound started', async () => (await audio(page)).state === 'running');
}

async function toLevelOne(page) {
  for (const line of ['press BtnPlay', 'press BtnStartLvl1', 'frame 5']) await consoleLine(page, line);
  await until('level 1', async () => JSON.parse(await consoleLine(page, 'state')).CurrentLvl === 1);
}
async function nextPage(page) {
  await until('the next page', async () => (await consoleLine(page, 'tap BtnNext')) === 'ok');
}

describe('the sound of the web build', () => {
  const suite = servedBrowser();

  async function listening({ unlocked = true } = {}) {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context, { before: (p) => p.evaluateOnNewDocument(listen) });
    await open(page, suite.url);
    if (unlocked) await gesture(page);
    return { context, page };
  }

  it('music and effects play in the browser\'s audio thread, and an idle level calls nothing for them', async () => {
    const { context, page } = await listening();
    await heard(page, 'the menu music');
    assert.equal((await audio(page)).music.kind, 'tune');
    await toLevelOne(page);
    const before = (await audio(page)).started;
    await nextPage(page);
    await until('an effect of the story page', async () => (await audio(page)).started > before);
    await until('the level tune made whole', async () => (await audio(page)).music?.made === 1);
    const idle = await audio(page);
    await sleep(2500);
    const later = await audio(page);
    assert.equal(later.parts, idle.parts, 'parts of a tune were still fed to the page');
    assert.equal(later.started, idle.started);
    assert.ok(later.music, 'the music stopped');
    await heard(page, 'the looping tune');
    assert.equal(await page.evaluate(() => window.scriptProcessors), 0, 'a script processor mixes on the main thread');
    assert.deepEqual(page.faults, []);
    await context.close();
  });

  it('the toggles mute the music and the effects, and the source\'s volume holds', async () => {
    const { context, page } = await listening();
    await heard(page, 'the menu music');
    assert.equal((await audio(page)).music.gain, 0.5, 'the layout\'s volume of the music');
    // The keys stay crossed: MusicOff stores soundsOff, and mutes the music.
    assert.equal(await consoleLine(page, 'press MusicOff'), 'ok');
    assert.equal((await audio(page)).music.gain, 0);
    await silent(page, 'the music muted');
    await toLevelOne(page);
    assert.equal(await consoleLine(page, 'press SoundsOff'), 'ok');
    const before = (await audio(page)).started;
    await nextPage(page);
    await until('the story page\'s effect', async () => (await audio(page)).started > before);
    for (let i = 0; i < 5; i++) {
      assert.equal(await loudness(page), 0, 'a muted effect was heard');
      await sleep(100);
    }
    assert.equal(await consoleLine(page, 'press MusicOff'), 'ok');
    assert.equal((await audio(page)).music.gain, 0.5);
    await heard(page, 'the music back');
    assert.deepEqual(page.faults, []);
    await context.close();
  });

  it('a file in sounds/ is decoded by the browser, and one it cannot decode is replaced', async () => {
    for (const [file, bytes, want] of [
      ['mus1.wav', [...wav(0.5)], { kind: 'clip', seconds: 0.5 }],
      ['mus1.ogg', [...Buffer.from('OggS but not a sound at all')], { kind: 'tune', log: 'sounds/mus1.ogg: cannot decode' }],
    ]) {
      const { context, page } = await listening();
      await page.evaluate((name, data) => {
        FS.mkdirTree('/assets/sounds');
        FS.writeFile(`/assets/sounds/${name}`, new Uint8Array(data));
      }, file, bytes);
      await toLevelOne(page);
      const music = await until(`the level music from ${file}`, async () => {
        const m = (await audio(page)).music;
        return m && m.kind === want.kind ? m : null;
      });
      if (want.seconds) assert.ok(Math.abs(music.seconds - want.seconds) < 0.01, `${music.seconds} s`);
      if (want.log) {
        assert.equal(page.logLines.filter((l) => l.includes(want.log)).length, 1, page.logLines.join('\n'));
        assert.ok(music.seconds > 5, 'the made-up tune');
      }
      await heard(page, `the level music from ${file}`);
      assert.deepEqual(page.faults, []);
      await context.close();
    }
  });

  it('the first gesture starts the sound, and a later one resumes it', async () => {
    const { context, page } = await listening({ unlocked: false });
    const before = await audio(page);
    assert.equal(before.state, 'not made');
    assert.equal(before.asked, 1, 'the menu music waits for the gesture');
    assert.equal(await page.evaluate(() => window.audioContexts), 0, 'an audio context before any gesture');
    await touch(page, 'BtnPlay');
    await until('the sound started', async () => (await audio(page)).state === 'running');
    await heard(page, 'the menu music');
    // A phone's browser suspends the sound of a page it hides.
    await page.evaluate(() => window.Module.wobblixAudio.context.suspend());
    await touch(page, 'BtnBack');
    await until('the sound resumed', async () => (await audio(page)).state === 'running');
    assert.equal(await page.evaluate(() => window.audioContexts), 1);
    assert.deepEqual(page.faults, []);
    await context.close();
  });

  it('a tune made in parts sounds as the whole tune looped as one buffer', async () => {
    const context = await suite.browser.createBrowserContext();
    const page = await phonePage(context, {
      before: (p) => p.evaluateOnNewDocument(() => {
        // The page's context rendered offline: every part the page plays
        // lands in one recording, at the times it was scheduled for.
        window.AudioContext = function () {
          const c = new OfflineAudioContext(1, 44100 * 90, 44100);
          c.resume = () => Promise.resolve();
          c.suspend = () => Promise.resolve();
          window.recording = c;
          return c;
        };
        // Started as early as the page can, so that the menu's tune is
        // still being made when it starts to play.
        const early = setInterval(() => {
          const sound = window.Module && window.Module.wobblixAudio;
          if (!sound) return;
          clearInterval(early);
          sound.unlock();
        }, 1);
      }),
    });
    await open(page, suite.url);
    await until('the menu tune made whole', async () => (await audio(page)).music?.made === 1);
    const { parts, worst, at } = await page.evaluate(async () => {
      /* global WobblixAudio */
      const v = WobblixAudio.music;
      const whole = WobblixAudio.tunes[v.tune].data;
      const gain = WobblixAudio.sources[v.source].gain.gain.value;
      const seconds = v.t0 + whole.duration + 2;
      const length = Math.ceil(seconds * 44100);
      const ours = (await window.recording.startRendering()).getChannelData(0).subarray(0, length);
      const plain = new OfflineAudioContext(1, length, 44100);
      const g = plain.createGain();
      g.gain.value = gain;
      g.connect(plain.destination);
      const n = plain.createBufferSource();
      n.buffer = whole;
      n.loop = true;
      n.connect(g);
      n.start(v.t0);
      const want = (await plain.startRendering()).getChannelData(0);
      let most = 0, where = 0;
      for (let i = 0; i < length; i++) {
        const d = Math.abs(ours[i] - want[i]);
        if (d > most) { most = d; where = i; }
      }
      return { parts: WobblixAudio.parts, worst: most, at: where / 44100 };
    });
    assert.ok(parts > 3, `${parts} parts`);
    assert.ok(worst < 1e-4, `the parts differ by ${worst} at ${at.toFixed(3)} s`);
    await context.close();
  });
});

// A WAV file of that many seconds of a quiet tone, mono 16-bit at 22050 Hz.
function wav(seconds) {
  const rate = 22050;
  const n = Math.round(seconds * rate);
  const b = Buffer.alloc(44 + n * 2);
  b.write('RIFF', 0);
  b.writeUInt32LE(36 + n * 2, 4);
  b.write('WAVEfmt ', 8);
  b.writeUInt32LE(16, 16);
  b.writeUInt16LE(1, 20);
  b.writeUInt16LE(1, 22);
  b.writeUInt32LE(rate, 24);
  b.writeUInt32LE(rate * 2, 28);
  b.writeUInt16LE(2, 32);
  b.writeUInt16LE(16, 34);
  b.write('data', 36);
  b.writeUInt32LE(n * 2, 40);
  for (let i = 0; i < n; i++) b.writeInt16LE(Math.round(8000 * Math.sin((2 * Math.PI * 440 * i) / rate)), 44 + i * 2);
  return b;
}
