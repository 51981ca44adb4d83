// headless_audio.cpp -- audio sources that play nothing and remember everything
#include "engine/headless/headless_audio.h"

#include <utility>

namespace wobblix::engine {

// Plays no sound but notes what was asked for: a play or one-shot with a clip, and each stop, goes
// through record(), which copies the clip's name and the source's settings of that moment into a
// history. clipsOf() filters that history by kind, while a separate flag tells whether the source
// counts as playing.
HeadlessAudioSource::HeadlessAudioSource(std::string name, const AudioSettings& settings)
    : BasicAudioSource(std::move(name)) {
  volume_ = settings.volume;
  mute_ = settings.mute;
  loop_ = settings.loop;
}

void HeadlessAudioSource::setClip(const platform::Clip* clip) {
  // A different clip ends the playing without a Stop in the history; setting the same clip again
  // leaves it playing.
  if (clip != clip_) playing_ = false;
  clip_ = clip;
}

void HeadlessAudioSource::play() {
  if (!clip_) return;
  playing_ = true;
  record(Event::Kind::Play, clip_);
}

void HeadlessAudioSource::playOneShot(const platform::Clip* clip) {
  if (clip) record(Event::Kind::OneShot, clip);
}

void HeadlessAudioSource::stop() {
  playing_ = false;
  // Recorded even when nothing was playing.
  record(Event::Kind::Stop, clip_);
}

void HeadlessAudioSource::record(Event::Kind kind, const platform::Clip* clip) {
  history_.push_back(Event{kind, clip ? clip->name() : std::string(), volume_, mute_, loop_});
}

std::vector<std::string> HeadlessAudioSource::clipsOf(Event::Kind kind) const {
  std::vector<std::string> out;
  for (const Event& e : history_) {
    if (e.kind == kind) out.push_back(e.clip);
  }
  return out;
}

std::unique_ptr<platform::AudioSource> HeadlessAudio::createSource(const std::string& name,
                                                                   const AudioSettings& settings) {
  return std::make_unique<HeadlessAudioSource>(name, settings);
}

}  // namespace wobblix::engine
