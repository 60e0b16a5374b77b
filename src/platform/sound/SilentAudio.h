#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Scheduler.h"
#include "platform/sound/AudioOutput.h"

namespace platform {

// What a silent output saw, in order.
struct SoundRecord {
    enum class Kind { Play, Stop, Complete, Volume };
    Kind kind;
    std::string sound;    // asset path (empty for Volume)
    int times = 0;        // Play: plays in all
    double volume = 1;    // the global volume at that moment
    double at = 0;        // virtual ms
    bool found = true;    // Play: whether the asset exists
};

// Plays nothing and records everything. A sound "plays" for its length
// (read from the WAV or Ogg Vorbis header) times its loops on the virtual
// clock, then completes.
class SilentAudio : public Object, public AudioOutput {
public:
    ClipId load(const std::string& name, std::optional<std::string_view> bytes) override;
    double lengthMs(ClipId clip) const override;
    VoiceId start(ClipId clip, int times) override;
    void stop(VoiceId voice) override;
    void setVolume(double volume) override;

    const std::vector<SoundRecord>& records() const { return records_; }
    // Plays of one sound so far.
    int playCount(const std::string& sound) const;
    void clearRecords() { records_.clear(); }

    // Length in ms of WAV (PCM) or Ogg Vorbis bytes; 0 when it cannot tell.
    static double lengthOf(std::string_view bytes);

private:
    struct Clip {
        std::string name;
        double length;
        bool found;
    };
    struct Voice {
        ClipId clip;
        Scheduler::TaskId task;
    };
    void complete(VoiceId v);
    void record(SoundRecord::Kind k, const std::string& sound, int times = 0, bool found = true);

    std::map<ClipId, Clip> clips_;
    std::map<VoiceId, Voice> voices_;
    std::vector<SoundRecord> records_;
    double volume_ = 1;
    std::uint64_t next_ = 0;
};

}  // namespace platform
