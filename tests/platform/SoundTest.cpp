/*
 * Tests sound playback against a host with a simulated clock, the length calculation on hand-built
 * WAV and Ogg bytes, and the SDL output on its dummy driver. In the host tests a Sound is played,
 * the clock is advanced by hand, and the result is read from the channel, a completion counter and
 * the host's list of records. Nothing there waits for real time, so completion can be checked to
 * the millisecond.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/Trace.h"
#include "platform/host/HeadlessHost.h"
#include "platform/sound/SdlAudio.h"
#include "platform/sound/SilentAudio.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundMixer.h"
#include "platform/storage/Assets.h"

using namespace platform;

namespace {

const char* kTick = "sounds/tick.wav";  // 100 ms

struct CompleteCounter : EventDispatcher {
    int count = 0;
    // Stays at -1 until the first completion, which no clock reading here would give.
    double at = -1;
    void onComplete() {
        ++count;
        at = Scheduler::main().now();
    }
    void watch(SoundChannel& c) { c.addEventListener(SoundChannel::SOUND_COMPLETE, this, &CompleteCounter::onComplete); }
};

// Leaves volume records out, so a test can compare the order of plays, stops and completions
// without counting volume changes.
std::vector<SoundRecord::Kind> kinds(const SilentAudio& a) {
    std::vector<SoundRecord::Kind> k;
    for (auto& r : a.records())
        if (r.kind != SoundRecord::Kind::Volume) k.push_back(r.kind);
    return k;
}

// Lowest byte first, as RIFF and Ogg store their numbers: 1600 is 0x640 and becomes 40 06 00 00.
std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Builds a 16-bit PCM file. dataBytes is what is really there and declared is what the data chunk
// claims, so a truncated file can be made. Channel counts must stay below 128, because the bytes
// per frame are written as one byte and a zero.
std::string wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t dataBytes, std::uint32_t declared) {
    // The explicit lengths keep the zero bytes, which would otherwise end the literal early. The
    // fields add up to 16 bytes.
    std::string fmt = std::string("\x01\x00", 2) + std::string(1, char(channels)) + '\0' + le32(rate) +
                      le32(rate * channels * 2) + std::string(1, char(channels * 2)) + '\0' + std::string("\x10\x00", 2);
    // The LIST chunk has an odd size of 3 and a padding byte after it. A reader that skips only 3
    // bytes would miss the start of the data chunk.
    std::string body = "WAVEfmt " + le32(static_cast<std::uint32_t>(fmt.size())) + fmt + "LIST" + le32(3) + "abc" +
                       '\0' + "data" + le32(declared) + std::string(dataBytes, '\0');
    return "RIFF" + le32(static_cast<std::uint32_t>(body.size())) + body;
}

// The granule position is 64 bits wide and is written as two halves, low half first.
std::string oggPage(std::uint64_t granule, const std::string& payload) {
    std::string granuleBytes = le32(static_cast<std::uint32_t>(granule)) + le32(static_cast<std::uint32_t>(granule >> 32));
    return std::string("OggS\0\x02", 6) + granuleBytes + std::string(12, '\0') + payload;
}

class SoundTest : public ::testing::Test {
protected:
    HeadlessHost host{200, 100};
    std::shared_ptr<CompleteCounter> done = std::make_shared<CompleteCounter>();
};

}  // namespace

TEST_F(SoundTest, TheTestSoundIsAnAsset) {
    ASSERT_TRUE(asset(kTick));
    EXPECT_DOUBLE_EQ(Sound(kTick).length(), 100);
    EXPECT_DOUBLE_EQ(Sound("assets/sounds/tick.wav").length(), 100);
    EXPECT_TRUE(Sound(kTick).exists());
}

TEST_F(SoundTest, APlayCompletesAfterItsLengthTimesItsLoops) {
    struct Case {
        int loops;
        double end;
    } cases[] = {{0, 100}, {1, 100}, {3, 300}, {-5, 100}};
    // The clock runs on from case to case, so times are measured from each case's own start. Loop
    // counts of 0 and -5 both play once and end after 100 ms, while 3 ends after 300.
    for (auto& c : cases) {
        auto start = Scheduler::main().now();
        auto d = std::make_shared<CompleteCounter>();
        auto ch = Sound(kTick).play(c.loops);
        d->watch(*ch);
        EXPECT_TRUE(ch->playing());
        // Stops 1 ms short of the end, so that the next step shows completion arriving exactly on
        // time.
        host.advance(c.end - 1);
        EXPECT_EQ(d->count, 0) << c.loops;
        host.advance(1);
        EXPECT_EQ(d->count, 1) << c.loops;
        EXPECT_DOUBLE_EQ(d->at - start, c.end);
        EXPECT_FALSE(ch->playing());
        host.advance(1000);
        EXPECT_EQ(d->count, 1);
    }
    // Counts calls to play and not loops: the four cases give 4, though one of them repeats three
    // times.
    EXPECT_EQ(host.sound().playCount(kTick), 4);
    EXPECT_EQ(host.sound().records()[1].times, 1);
}

TEST_F(SoundTest, StopEndsAPlayWithoutCompletion) {
    auto ch = Sound(kTick).play(10000);
    done->watch(*ch);
    host.advance(50);
    ch->stop();
    // A second stop must be harmless: the records below hold a single Stop.
    ch->stop();
    EXPECT_FALSE(ch->playing());
    host.advance(10000);
    EXPECT_EQ(done->count, 0);
    EXPECT_EQ(kinds(host.sound()), (std::vector<SoundRecord::Kind>{SoundRecord::Kind::Play, SoundRecord::Kind::Stop}));
    EXPECT_DOUBLE_EQ(host.sound().records().back().at, 50);
}

TEST_F(SoundTest, ADroppedChannelKeepsPlaying) {
    // The returned channel is dropped at once, so the playback can't depend on the caller keeping
    // it.
    Sound(kTick).play();
    host.advance(200);
    EXPECT_EQ(kinds(host.sound()),
              (std::vector<SoundRecord::Kind>{SoundRecord::Kind::Play, SoundRecord::Kind::Complete}));
}

TEST_F(SoundTest, AMissingSoundGivesAQuietChannelAndOneTraceLine) {
    TraceCapture trace;
    Sound missing("sounds/none.wav");
    EXPECT_FALSE(missing.exists());
    EXPECT_DOUBLE_EQ(missing.length(), 0);
    auto a = missing.play();
    auto b = missing.play();
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->playing());
    a->stop();
    // One line covers exists(), length() and both plays; a missing sound must not fill the trace
    // each time it is used.
    EXPECT_EQ(trace.lines().size(), 1u);
    EXPECT_TRUE(trace.contains("sounds/none.wav"));
    ASSERT_EQ(host.sound().playCount("sounds/none.wav"), 2);  // the attempts are recorded
    for (auto& r : host.sound().records()) {
        if (r.kind != SoundRecord::Kind::Play) continue;
        EXPECT_FALSE(r.found);
    }
}

TEST_F(SoundTest, GlobalVolumeIsClampedAndRecordedWithEachPlay) {
    struct Case {
        double set, got;
    } cases[] = {{0.5, 0.5}, {2, 1}, {-1, 0}, {std::nan(""), 0}, {1, 1}};
    // Values outside 0 to 1 are clamped to the nearer end, and NaN becomes 0.
    for (auto& c : cases) {
        SoundMixer::setVolume(c.set);
        EXPECT_DOUBLE_EQ(SoundMixer::volume(), c.got) << c.set;
    }
    SoundMixer::setVolume(0);
    Sound(kTick).play();
    EXPECT_DOUBLE_EQ(host.sound().records().back().volume, 0);
}

TEST_F(SoundTest, ClassLevelSoundsOutliveAHost) {
    static const Sound shared(kTick);
    shared.play();
    EXPECT_EQ(host.sound().playCount(kTick), 1);
    {
        // The next test's host: a fresh recorder and clock; the same Sound plays there.
        HeadlessHost next(100, 100);
        // The outer host still exists here, yet the play must reach the newer one.
        auto ch = shared.play();
        EXPECT_EQ(next.sound().playCount(kTick), 1);
        done->watch(*ch);
        next.advance(100);
        EXPECT_EQ(done->count, 1);
    }
}

TEST(SoundLengthTest, HeadersGiveTheLength) {
    // For WAV the length is data bytes divided by rate, channels and 2 bytes per sample: 1600 /
    // (8000 * 1 * 2) is 0.1 s. For Ogg it is the last granule position over the rate: 110250 /
    // 44100 is 2.5 s. Input that can't be read gives 0.
    struct Case {
        std::string bytes;
        double ms;
    } cases[] = {
        {wav(8000, 1, 1600, 1600), 100},          // 8 kHz mono 16-bit
        {wav(22050, 2, 88200, 88200), 1000},
        {wav(8000, 1, 800, 1600), 50},            // truncated: what is there
        {wav(8000, 1, 0, 0), 0},
        {oggPage(0, std::string("\x01vorbis", 7) + le32(0) + "\x02" + le32(44100) + std::string(16, '\0')) +
             oggPage(110250, "audio"),
         2500},
        {"RIFF", 0},
        {"RIFF" + le32(12) + "WAVEdata" + le32(0xFFFFFFFFu), 0},  // no format chunk
        {"OggS", 0},
        {"not a sound", 0},
        {"", 0},
    };
    for (auto& c : cases) EXPECT_NEAR(SilentAudio::lengthOf(c.bytes), c.ms, 1e-9) << c.bytes.size();
    // A chunk size running past the end must not read past it.
    std::string bad = "RIFF" + le32(100) + "WAVEfmt " + le32(0xFFFFFFF0u) + "xx";
    // The chunk's content starts at byte 20. Adding 0xFFFFFFF0 in 32 bits would wrap round to 4,
    // which looks like a valid offset in this 22-byte string.
    EXPECT_DOUBLE_EQ(SilentAudio::lengthOf(bad), 0);
}

// The final 0 in the setenv call keeps a driver already chosen in the environment. The variable
// has to be set before the device is opened.
TEST(SdlAudioTest, PlaysThroughTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    auto out = SdlAudio::open(&error);
    if (!out) GTEST_SKIP() << "no audio device: " << error;
    auto bytes = asset(kTick);
    ASSERT_TRUE(bytes);
    auto clip = out->load(kTick, bytes);
    ASSERT_NE(clip, 0u);
    EXPECT_NEAR(out->lengthMs(clip), 100, 1);
    EXPECT_EQ(out->load("garbage", std::string_view("not a sound")), 0u);
    EXPECT_EQ(out->load("missing", std::nullopt), 0u);
    int finished = 0;
    out->setFinishedHandler([&](AudioOutput::VoiceId) { ++finished; });
    // 10000 rounds of 100 ms last about 1000 seconds, so the voice can't end by itself before it
    // is stopped.
    auto v = out->start(clip, 10000);
    ASSERT_NE(v, 0u);
    out->setVolume(0.25);
    out->stop(v);
    out->stop(v);
    out->poll();
    EXPECT_EQ(finished, 0);  // a stopped voice is not reported as finished
    // No load returned this clip number, so the start must fail, which is reported as 0.
    EXPECT_EQ(out->start(12345, 1), 0u);
}
