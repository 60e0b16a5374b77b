/*
 * Keeps the one output, the global volume, the clip prepared for each path and the channel behind
 * each running voice. Playing looks up or loads the clip, starts a voice and files its channel
 * under the voice id. When the output reports an end, onFinished() uses that id to reach the
 * channel. The output is made on first need, and installing another drops the ids that belonged to
 * the old one.
 */
#include "platform/sound/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/Trace.h"
#include "platform/sound/SilentAudio.h"
#include "platform/storage/Assets.h"

namespace platform {

namespace {

struct MixerState {
    std::shared_ptr<AudioOutput> output;
    double volume = 1;
    std::map<std::string, AudioOutput::ClipId, std::less<>> clips;
    // Weak, so a channel the game drops is freed while its voice plays on; the entry stays and
    // still counts in playing().
    std::map<AudioOutput::VoiceId, std::weak_ptr<SoundChannel>> voices;
    std::set<std::string, std::less<>> warned;
};

MixerState& state() {
    static MixerState s;
    return s;
}

void onFinished(AudioOutput::VoiceId v) {
    auto& st = state();
    auto it = st.voices.find(v);
    if (it == st.voices.end()) return;
    auto ch = it->second.lock();
    // Erased before the channel is told, because its listeners may play another sound or ask
    // playing().
    st.voices.erase(it);
    if (ch) ch->finishedPlaying();
}

// Makes `out` (null: a fresh silent output) the one sounds go to.
void attach(std::shared_ptr<AudioOutput> out) {
    auto& st = state();
    st.output = out ? std::move(out) : std::make_shared<SilentAudio>();
    st.output->setFinishedHandler(onFinished);
    // A new output starts at the volume already chosen.
    st.output->setVolume(st.volume);
}

AudioOutput& ensureOutput() {
    if (!state().output) attach(nullptr);
    return *state().output;
}

AudioOutput::ClipId clipFor(const std::string& path) {
    auto& st = state();
    auto it = st.clips.find(path);
    if (it != st.clips.end()) return it->second;
    auto bytes = asset(path);
    auto clip = ensureOutput().load(path, bytes);
    // A 0 is remembered too, so a sound that failed to load is not tried again until the next
    // install().
    st.clips.emplace(path, clip);
    return clip;
}

}  // namespace

void SoundMixer::setVolume(double v) {
    // std::clamp would let NaN through to the output.
    if (std::isnan(v)) return;
    auto& st = state();
    st.volume = std::clamp(v, 0.0, 1.0);
    ensureOutput().setVolume(st.volume);
}

double SoundMixer::volume() { return state().volume; }

void SoundMixer::install(std::shared_ptr<AudioOutput> out) {
    auto& st = state();
    // Channels of the old output can never finish now.
    auto voices = std::move(st.voices);
    // With the map empty, each stop() below only silences its channel object: stopVoice() finds no
    // entry and does not call the output.
    st.voices.clear();
    for (auto& [v, weak] : voices)
        if (auto ch = weak.lock()) ch->stop();
    // The old output may outlive this call in other hands, and its voice ids could match those of
    // the new one.
    if (st.output) st.output->setFinishedHandler(nullptr);
    st.clips.clear();
    st.warned.clear();
    attach(std::move(out));
}

AudioOutput& SoundMixer::output() { return ensureOutput(); }

void SoundMixer::poll() { ensureOutput().poll(); }

bool SoundMixer::playing() { return !state().voices.empty(); }

void SoundMixer::reset() {
    // Set before install(), which passes this volume to the new output.
    state().volume = 1;
    install(nullptr);
}

std::shared_ptr<SoundChannel> SoundMixer::play(const std::string& path, int loops) {
    auto& st = state();
    // Both 0 and 1 mean a single play.
    int times = std::clamp(loops, 1, 1'000'000);
    auto clip = clipFor(path);
    AudioOutput::VoiceId voice = clip ? ensureOutput().start(clip, times) : 0;
    auto ch = std::make_shared<SoundChannel>(path, voice);
    if (voice) {
        st.voices[voice] = ch;
    } else if (st.warned.insert(path).second) {
        trace("sound: cannot play " + path);
    }
    return ch;
}

double SoundMixer::lengthOf(const std::string& path) {
    auto clip = clipFor(path);
    return clip ? ensureOutput().lengthMs(clip) : 0;
}

void SoundMixer::stopVoice(AudioOutput::VoiceId voice) {
    auto& st = state();
    // Only voices still on file reach the output, so a late stop does nothing.
    if (st.voices.erase(voice)) ensureOutput().stop(voice);
}

}  // namespace platform
