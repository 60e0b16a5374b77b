/*
 * Stands in for a device by working out each sound's length from its header bytes and scheduling
 * its end on the main Scheduler. start() books a task that leads to complete(), which reports the
 * voice as finished, while stop() cancels that task. Both paths drop the voice from voices_, and
 * plays, stops, completions and volume changes are logged through record().
 */
#include "platform/sound/SilentAudio.h"

#include <algorithm>

namespace platform {

namespace {

std::uint32_t le32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    // Goes from the highest byte down, so 01 02 00 00 reads as 0x0201 whatever the host's byte
    // order. Callers check beforehand that four bytes are there.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint64_t le64(std::string_view b, std::size_t at) {
    return le32(b, at) | (std::uint64_t(le32(b, at + 4)) << 32);
}

double wavLength(std::string_view b) {
    std::uint32_t byteRate = 0;
    // Chunks begin after the 12 bytes of "RIFF", size and "WAVE".
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        auto id = b.substr(pos, 4);
        std::uint64_t size = le32(b, pos + 4);
        std::size_t body = pos + 8;
        if (id == "fmt " && body + 16 <= b.size()) byteRate = le32(b, body + 8);
        if (id == "data") {
            // A truncated file plays what it holds.
            auto have = std::min<std::uint64_t>(size, b.size() - body);
            // The rate is still 0 when no complete "fmt " chunk came before the data. With a rate
            // of 176400, 88200 bytes last 500 ms.
            return byteRate ? double(have) * 1000.0 / byteRate : 0;
        }
        // Chunks are padded to an even length, so a size of 5 advances by 6. The cap makes an
        // oversized claim end the loop.
        pos = body + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), b.size()));
    }
    return 0;
}

double oggLength(std::string_view b) {
    // The identification header of the first page gives the rate; the last
    // page's granule position counts the samples.
    auto id = b.find("\x01vorbis");
    // The 7-byte marker is followed by a 4-byte version and 1 channel byte, which puts the rate at
    // offset 12, ending at 16.
    if (id == std::string_view::npos || id + 16 > b.size()) return 0;
    std::uint32_t rate = le32(b, id + 12);
    auto last = b.rfind("OggS");
    if (!rate || last == std::string_view::npos || last + 14 > b.size()) return 0;
    auto granule = static_cast<std::int64_t>(le64(b, last + 6));
    // A granule of -1 marks a page on which no packet ends, so it gives no length.
    if (granule <= 0) return 0;
    return double(granule) * 1000.0 / rate;
}

}  // namespace

double SilentAudio::lengthOf(std::string_view bytes) {
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") return wavLength(bytes);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return oggLength(bytes);
    return 0;
}

AudioOutput::ClipId SilentAudio::load(const std::string& name, std::optional<std::string_view> bytes) {
    // A missing asset gets an id too, so that start() can record the attempt with found = false
    // before it returns 0.
    auto id = ++next_;
    clips_[id] = Clip{name, bytes ? lengthOf(*bytes) : 0, bytes.has_value()};
    return id;
}

double SilentAudio::lengthMs(ClipId clip) const {
    auto it = clips_.find(clip);
    return it == clips_.end() ? 0 : it->second.length;
}

AudioOutput::VoiceId SilentAudio::start(ClipId clip, int times) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return 0;
    record(SoundRecord::Kind::Play, it->second.name, times, it->second.found);
    if (!it->second.found) return 0;
    auto v = ++next_;
    // A 500 ms sound played 3 times completes after 1500 ms; one of unknown length is due after 0
    // ms.
    double duration = it->second.length * std::max(1, times);
    auto task = Scheduler::main().callLater(duration, Callback::keyed(this, &voices_, [this, v] { complete(v); }));
    voices_[v] = Voice{clip, task};
    return v;
}

void SilentAudio::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Scheduler::main().cancel(it->second.task);
    record(SoundRecord::Kind::Stop, clips_[it->second.clip].name);
    voices_.erase(it);
}

void SilentAudio::complete(VoiceId v) {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    record(SoundRecord::Kind::Complete, clips_[it->second.clip].name);
    // Dropped before the report, so a handler that calls stop() on this voice finds nothing and
    // records no Stop.
    voices_.erase(it);
    finished(v);
}

void SilentAudio::setVolume(double volume) {
    volume_ = volume;
    record(SoundRecord::Kind::Volume, "");
}

int SilentAudio::playCount(const std::string& sound) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const SoundRecord& r) {
        return r.kind == SoundRecord::Kind::Play && r.sound == sound;
    }));
}

void SilentAudio::record(SoundRecord::Kind k, const std::string& sound, int times, bool found) {
    records_.push_back(SoundRecord{k, sound, times, volume_, Scheduler::main().now(), found});
}

}  // namespace platform
