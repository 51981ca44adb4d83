// sound_table.cpp -- reading and checking assets/sounds.json
#include "engine/synth/sound_table.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/synth/synth_dsp.h"
#include "engine/synth/synth_effects.h"
#include "engine/synth/synth_fault.h"
#include "engine/synth/synth_score.h"
#include "engine/synth/synth_voices.h"

namespace wobblix::engine::synth {

namespace {

using nlohmann::json;

// Turns the JSON table of sound clips into checked recipes, refusing the whole table at the first
// fault. load walks the clips, readLayer reads each layer's kind, notes and numbers, and checkLoop
// compares a loop with the radio phrases in it. These helpers report by throwing a Fault that says
// where it happened, which load catches and makes into one line. After a successful load, find
// looks the recipes up by name.
double number(const json& j, const std::string& where) {
  if (!j.is_number()) throw Fault{where + " must be a number"};
  return j.get<double>();
}

// The kind is settled first, because it decides which other keys are allowed and in what ranges.
// With inline_ set, j is the clip's own object, so it may also carry keys that belong to the clip.
Layer readLayer(const json& j, const std::string& where, bool inline_) {
  if (!j.is_object()) throw Fault{where + " must be an object"};
  if (!j.contains("kind") || !j["kind"].is_string()) throw Fault{where + " needs a \"kind\""};
  Layer l;
  l.kind = j["kind"].get<std::string>();
  const KindInfo* info = findKind(l.kind);
  if (info == nullptr) throw Fault{where + ": no kind \"" + l.kind + "\" (there are " + kindNames() + ")"};
  for (const auto& [k, v] : j.items()) {
    if (inline_ && (k == "loop" || k == "for")) continue;
    if (k == "kind") continue;
    if (k == "at") {
      l.at = number(v, where + ": \"at\"");
      if (l.at < 0 || l.at > 10) throw Fault{where + ": \"at\" must lie between 0 and 10"};
    } else if (k == "gain") {
      l.gainDb = number(v, where + ": \"gain\"");
      if (l.gainDb < -30 || l.gainDb > 12) throw Fault{where + ": \"gain\" (dB) must lie between -30 and 12"};
    } else if (k == "notes" || k == "voice") {
      if (!info->notes) throw Fault{where + ": a " + l.kind + " plays no \"" + k + "\""};
      if (!v.is_string()) throw Fault{where + ": \"" + k + "\" must be a string"};
      (k == "notes" ? l.notes : l.voice) = v.get<std::string>();
    } else {
      const ParamRange* range = nullptr;
      for (const ParamRange& p : info->params) {
        if (k == p.name) range = &p;
      }
      // A key nobody knows is a fault, not ignored, so a misspelt parameter cannot silently leave
      // its default in force.
      if (range == nullptr) {
        std::string known;
        for (const ParamRange& p : info->params) known += (known.empty() ? "" : ", ") + std::string(p.name);
        throw Fault{where + ": a " + l.kind + " has no \"" + k + "\" (it has " + known + ")"};
      }
      const double x = number(v, where + ": \"" + k + "\"");
      // Written as a negated "inside" test, which would refuse a NaN too. Both ends of the range
      // are allowed.
      if (!(x >= range->lo && x <= range->hi)) {
        throw Fault{where + ": \"" + k + "\" must lie between " + numberText(range->lo) + " and " +
                    numberText(range->hi)};
      }
      // Only the numbers given are stored; whoever reads them must supply the default for a
      // missing one, as the tempo below does.
      l.numbers[k] = x;
    }
  }
  if (info->notes) {
    if (l.voice.empty()) l.voice = l.kind == "chime" ? "bell" : "marimba";
    const Voice* voice = findVoice(l.voice);
    // A drum is a voice findVoice knows, but it cannot play a phrase, so it is refused like an
    // unknown name.
    if (voice == nullptr || isDrum(*voice))
      throw Fault{where + ": no voice \"" + l.voice + "\" (there are " + voiceNames() + ")"};
    // The phrase is parsed only to find mistakes while loading, then dropped; the layer keeps the
    // notes as text.
    Phrase p;
    std::string error;
    // The fallback takes the kind's first parameter, so a kind that plays notes must list its
    // tempo first.
    const double tempo = l.numbers.contains("tempo") ? l.numbers["tempo"] : info->params.front().dflt;
    if (!parsePhrase(l.notes, *voice, tempo, &p, &error)) throw Fault{where + ": notes: " + error};
  }
  return l;
}

// A looped radio repeats its phrase: the loop must hold it a whole number of times.
void checkLoop(const ClipRecipe& c, const std::string& where) {
  for (const Layer& l : c.layers) {
    if (l.kind != "radio") continue;
    const double tempo = l.numbers.contains("tempo") ? l.numbers.at("tempo") : 120;
    Phrase p;
    std::string error;
    // readLayer has already reported notes that do not parse.
    if (!parsePhrase(l.notes, *findVoice(l.voice), tempo, &p, &error)) continue;
    const double phrase = static_cast<double>(p.written) / kRate;
    const double times = c.loop / phrase;
    // A loop of 8 s holds a 2 s phrase 4 times and passes; a 3 s phrase gives 2.667 and is
    // refused. The small tolerance absorbs rounding to whole samples. An empty phrase is caught by
    // the first test, whatever the division gave.
    if (phrase <= 0 || std::fabs(times - std::round(times)) > 1e-3) {
      throw Fault{where + ": the loop of " + numberText(c.loop) + " s does not hold its radio's phrase of " +
                  numberText(phrase) + " s a whole number of times"};
    }
  }
}

}  // namespace

bool SoundTable::load(std::string_view src, const std::string& file, std::string* error) {
  try {
    const json doc = json::parse(src);
    if (!doc.is_object() || !doc.contains("clips") || !doc["clips"].is_object()) {
      throw Fault{"the table needs \"clips\", an object of clip names"};
    }
    // Filled aside and moved into the members only at the end, so a failed load leaves the earlier
    // table as it was.
    std::map<std::string, ClipRecipe, std::less<>> clips;
    float level = -16, peak = -1;
    if (doc.contains("level")) level = static_cast<float>(number(doc["level"], "\"level\""));
    if (doc.contains("peak")) peak = static_cast<float>(number(doc["peak"], "\"peak\""));
    if (level < -40 || level > -6 || peak < -12 || peak > 0) {
      throw Fault{"\"level\" must lie between -40 and -6 dBFS and \"peak\" between -12 and 0"};
    }
    for (const auto& [name, e] : doc["clips"].items()) {
      const std::string where = "clip \"" + name + "\"";
      if (!e.is_object()) throw Fault{where + " must be an object"};
      ClipRecipe c;
      c.name = name;
      if (e.contains("loop")) {
        c.loop = number(e["loop"], where + ": \"loop\"");
        if (c.loop < 0.2 || c.loop > kMaxClipSeconds) {
          throw Fault{where + ": \"loop\" must lie between 0.2 and " + numberText(kMaxClipSeconds) +
                      " seconds"};
        }
      }
      if (e.contains("layers")) {
        for (const auto& [k, v] : e.items()) {
          // "for" is accepted here but not read.
          if (k != "layers" && k != "loop" && k != "gain" && k != "for") {
            throw Fault{where + ": unknown key \"" + k + "\" beside \"layers\""};
          }
        }
        if (!e["layers"].is_array() || e["layers"].empty())
          throw Fault{where + ": \"layers\" must be a list"};
        int i = 0;
        for (const json& l : e["layers"]) {
          c.layers.push_back(readLayer(l, where + ", layer " + std::to_string(++i), false));
        }
        if (e.contains("gain")) c.gainDb = number(e["gain"], where + ": \"gain\"");
      } else {
        // The clip's object doubles as its single layer.
        c.layers.push_back(readLayer(e, where, true));
        // Inline, "gain" is the clip's own.
        c.gainDb = c.layers.back().gainDb;
        // Cleared so that the same gain does not count twice, once for the layer and once for the
        // clip.
        c.layers.back().gainDb = 0;
      }
      // Inline gains pass two ranges: 8 dB is within readLayer's limit of 12 but is refused here.
      if (c.gainDb < -20 || c.gainDb > 6) throw Fault{where + ": \"gain\" (dB) must lie between -20 and 6"};
      if (c.loop > 0) checkLoop(c, where);
      clips.emplace(name, std::move(c));
    }
    clips_ = std::move(clips);
    levelDb_ = level;
    peakDb_ = peak;
    return true;
  } catch (const json::exception& e) {
    *error = oneLine(file + ": not JSON (" + e.what() + ")");
  } catch (const Fault& f) {
    *error = oneLine(file + ": " + f.what);
  }
  return false;
}

// The pointer leads into the table itself, so it must not be kept across another successful load.
const ClipRecipe* SoundTable::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace wobblix::engine::synth
