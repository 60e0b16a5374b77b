/*
 * Plays decoded chunks on a fixed set of SDL_mixer channels and tells the game when they end. The
 * audio thread does nothing but bump a per-channel counter; start remembers the counter's value in
 * the voice, and stop and poll compare the two to learn whether that voice still owns its channel.
 * The finished handler therefore runs inside poll, on the caller's thread. Clips and voices draw
 * their ids from one counter that is raised before use, so 0 stays free to mean none.
 */
#include "platform/sound/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/Trace.h"

namespace platform {

namespace {

constexpr int kChannels = 32;

// Bumped by SDL_mixer (on its audio thread) each time a mixing channel ends.
std::array<std::atomic<std::uint32_t>, kChannels> gFinished{};

// Runs on the audio thread, so it touches only the atomic counters and leaves the voice map alone.
void SDLCALL channelDone(int channel) {
    if (channel >= 0 && channel < kChannels) gFinished[static_cast<std::size_t>(channel)].fetch_add(1);
}

}  // namespace

struct SdlAudio::Clip {
    Mix_Chunk* chunk = nullptr;
    ~Clip() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

SdlAudio::SdlAudio(Token) {}

namespace {
// ALSA prints its complaints (no sound card, say) straight to stderr; SDL
// loads the library itself, so its error hook is set through the same copy,
// and what it says goes to the trace instead.
void alsaComplaint(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    trace(std::string("ALSA: ") + text + " (" + (function ? function : "?") + ", " + (file ? file : "?") + ":" +
          std::to_string(line) + (err ? ", error " + std::to_string(err) : std::string()) + ")");
}

void quietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // One attempt per process, even when the library is not there.
    static bool tried = false;
    if (tried) return;
    tried = true;
    // Kept loaded for the process: SDL opens the same copy.
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(alsaComplaint);
}
}  // namespace

std::shared_ptr<SdlAudio> SdlAudio::open(std::string* error) {
    // Must come before SDL opens the device, since that is when ALSA complains.
    quietAlsa();
    auto fail = [&](const std::string& what) -> std::shared_ptr<SdlAudio> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("audio init");
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("audio device");
    }
    auto out = std::make_shared<SdlAudio>(Token{});
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(channelDone);
    Uint16 format = 0;
    // The device may not run exactly as asked; lengthMs needs the real rate and channel count.
    Mix_QuerySpec(&out->frequency_, &format, &out->channels_);
    out->bytesPerSample_ = std::max(1, int(SDL_AUDIO_BITSIZE(format)) / 8);
    return out;
}

SdlAudio::~SdlAudio() {
    // The callback goes first, so halting the channels no longer bumps counters. Chunks are freed
    // after the halt, when no channel plays them, and while the mixer is still open.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    clips_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioOutput::ClipId SdlAudio::load(const std::string& name, std::optional<std::string_view> bytes) {
    if (!bytes) return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 hands `rw` to the mixer, which closes it on failure too. The chunk holds decoded
    // samples of its own, so `bytes` need not outlive this call.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        trace("sound: cannot decode " + name + ": " + Mix_GetError());
        return 0;
    }
    auto id = ++next_;
    auto clip = std::make_unique<Clip>();
    clip->chunk = chunk;
    clips_[id] = std::move(clip);
    return id;
}

double SdlAudio::lengthMs(ClipId clip) const {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return 0;
    // Chunks are held in the device's format: at 44100 Hz, stereo, 2 bytes a sample, a frame is 4
    // bytes, so 176400 bytes last 1000 ms.
    double frameBytes = double(channels_) * bytesPerSample_;
    return it->second->chunk->alen / frameBytes * 1000.0 / frequency_;
}

AudioOutput::VoiceId SdlAudio::start(ClipId clip, int times) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return 0;
    // Counts taken before playing: the chosen channel was idle, so every
    // later bump of its count is this voice ending.
    std::array<std::uint32_t, kChannels> before{};
    for (std::size_t i = 0; i < before.size(); ++i) before[i] = gFinished[i].load();
    // SDL_mixer counts repeats after the first play, so 3 times is passed as 2; -1 picks any free
    // channel.
    int ch = Mix_PlayChannel(-1, it->second->chunk, std::max(1, times) - 1);
    if (ch < 0 || ch >= kChannels) return 0;
    auto id = ++next_;
    voices_[id] = Voice{ch, before[static_cast<std::size_t>(ch)]};
    return id;
}

void SdlAudio::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    auto ch = it->second.channel;
    // A changed count means this voice has ended and the channel may already play another one,
    // which a halt would cut off.
    bool stillOurs = gFinished[static_cast<std::size_t>(ch)].load() == it->second.startCount;
    // Erased before the halt, whose own bump of the counter would otherwise make poll report a
    // stopped voice as finished.
    voices_.erase(it);
    if (stillOurs) Mix_HaltChannel(ch);
}

void SdlAudio::setVolume(double volume) {
    Mix_MasterVolume(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudio::poll() {
    // Ended voices are gathered first because the handler may start or stop sounds, which changes
    // the map being walked.
    std::vector<VoiceId> done;
    for (auto& [id, v] : voices_)
        if (gFinished[static_cast<std::size_t>(v.channel)].load() != v.startCount) done.push_back(id);
    for (auto id : done) {
        voices_.erase(id);
        finished(id);
    }
}

}  // namespace platform
