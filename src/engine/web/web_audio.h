// web_audio.h -- the game's audio sources in a browser, played by the page's
// own audio nodes (web_audio_library.js) rather than mixed on its main thread
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio_device.h"
#include "engine/synth/synthesizer.h"
#include "platform/platform.h"

namespace wobblix::engine::web {

class WebAudio;
class WebAudioSource;

// The sound of one clip name, held by the page as a buffer under this
// sound's id. Its bytes come from assets/sounds/NAME.ogg or NAME.wav, decoded
// by the browser (which takes a moment: plays asked meanwhile wait for it),
// else from the synthesizer. A made-up tune ("mus0" to "mus4") is made in
// slices after its first, so it starts at once and no slice holds the page
// long; once whole, the page loops it without the game's help.
class WebSound {
 public:
  enum class State { Unmade, Decoding, Making, Ready };

  WebSound(WebAudio& audio, std::string name, int id) : audio_(audio), name_(std::move(name)), id_(id) {}
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] bool music() const;
  [[nodiscard]] State state() const { return state_; }
  // True once made when the sound was made up because assets/ lacks it or
  // holds a file the browser cannot decode.
  [[nodiscard]] bool placeholder() const { return placeholder_; }

 private:
  friend class WebAudio;
  friend class WebAudioSource;
  // Starts making the sound; Ready at once for a made-up effect, Making for
  // a tune (playable already), Decoding for a file.
  void make();
  void makePlaceholder();
  void decoded(std::int64_t bytes, std::string_view why);
  // Makes the tune's next samples for about kSliceMs; false once whole.
  bool makeSlice();
  void forget();  // frees the page's buffer; the next play makes it again

  WebAudio& audio_;
  std::string name_;
  int id_;
  State state_ = State::Unmade;
  bool placeholder_ = false;
  std::string file_;             // the file under assets/sounds, when there is one
  std::size_t bytes_ = 0;        // what the page's buffer holds
  std::uint64_t lastUsed_ = 0;   // the device's play count at its last play
  std::unique_ptr<synth::BlockSource> tune_;  // while a made-up tune is being made
  std::size_t made_ = 0;                      // its samples made so far
};

// One audio source of the layout: a gain of its own in the page, its clip
// played there, its one-shots beside it, and the game's one music when it
// plays a music clip. Without a page audio context every call keeps its state
// and plays nothing.
class WebAudioSource final : public BasicAudioSource {
 public:
  WebAudioSource(WebAudio& audio, std::string name, int id);
  ~WebAudioSource() override;

  void setClip(const platform::Clip* clip) override;
  void play() override;
  void playOneShot(const platform::Clip* clip) override;
  void stop() override;
  [[nodiscard]] bool playing() const override;
  void setMute(bool mute) override;
  void setVolume(float volume) override;

 private:
  friend class WebAudio;
  void applyGain();
  void start(WebSound& sound);
  void wait();  // until release(), or until the sound is decoded
  void halt(bool oneShotsToo);

  WebAudio& audio_;
  int id_;
  bool waiting_ = false;     // play() waits for its sound (held, or still decoding)
  bool loopStarted_ = false;  // without a context: a looped clip counts as playing
};

// The browser's sound output: one audio context, which the page makes at
// its first gesture and suspends while hidden (until then the music and the
// loops asked for wait, and a clip played once is let go), the sounds by
// clip name, and the sources the layout asks for.
class WebAudio final : public AudioDevice {
 public:
  using LogFn = std::function<void(std::string_view)>;

  // assetsDir holds sounds/, sounds.json and music/. When the browser has
  // no audio context, one log line says so and the game runs silent.
  WebAudio(const std::string& assetsDir, LogFn log);
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  [[nodiscard]] bool hasDevice() const { return device_; }
  void hold() override { holding_ = true; }
  void release() override;

  // The sound of that clip name, made on first request; it lives as long as
  // this object.
  WebSound& sound(std::string_view name);
  std::unique_ptr<platform::AudioSource> createSource(const std::string& name,
                                                      const AudioSettings& settings) override;

  // The page's answer to a file handed to it for decoding: the decoded
  // buffer's bytes, or a negative number and why it could not.
  void decoded(int soundId, std::int64_t bytes, std::string_view why);
  // A slice of the tune being made, from the page's timer.
  void makeSlices();

 private:
  friend class WebSound;
  friend class WebAudioSource;
  // Decoded effects kept beyond this are dropped, least recently played
  // first, so a level's many cell sounds do not pile up. A dropped buffer
  // still plays to its end.
  static constexpr std::size_t kDecodedBudget = std::size_t{256} << 10;
  static constexpr int kOneShots = 24;  // at once; more are dropped

  void trim(const WebSound* keep);
  // Frees every tune but the one playing: only one plays at a time.
  void forgetMusicBut(const WebSound* playing);
  void scheduleSlices();
  // Starts the sources that waited for that sound.
  void startWaiting(const WebSound* sound);

  std::string soundsDir_;
  LogFn log_;
  synth::Synthesizer synth_;
  bool device_ = false;
  bool holding_ = false;
  bool slicesDue_ = false;
  std::uint64_t plays_ = 0;
  std::size_t decoded_ = 0;  // bytes of every effect buffer the page holds
  std::map<std::string, std::unique_ptr<WebSound>, std::less<>> sounds_;
  std::vector<WebSound*> byId_;
  std::vector<WebAudioSource*> waiting_;  // in the order their play() came
  // One-shots asked for while their sound was decoding.
  std::vector<std::pair<WebAudioSource*, WebSound*>> waitingShots_;
  WebSound* making_ = nullptr;            // the tune being made
  int nextSource_ = 0;
};

}  // namespace wobblix::engine::web
