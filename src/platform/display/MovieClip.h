#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/Sprite.h"

namespace platform {

// A sprite with a timeline: frames counted from 1, labels, frame scripts run
// as the playhead enters a frame, children that exist on some frames only,
// and keyframed child properties. A playing clip on the stage advances one
// frame per frame tick; at the end it loops to frame 1.
class MovieClip : public Sprite {
public:
    using FrameScript = std::function<void(MovieClip&)>;

    // Keyframe values for a placed child; unset members are left alone.
    struct Pose {
        std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    };

    explicit MovieClip(int totalFrames = 1);
    ~MovieClip() override;

    int currentFrame() const { return frame_; }
    int totalFrames() const { return total_; }
    void setTotalFrames(int n);
    bool isPlaying() const { return playing_; }

    void addLabel(const std::string& label, int frame);
    // Frame of a label, or 0 when there is none.
    int frameOfLabel(const std::string& label) const;
    // The label of the current frame or the nearest one before it.
    std::string currentLabel() const;

    // A goto clamps to 1..totalFrames; an unknown label does nothing.
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void play();
    void stop();
    void nextFrame();
    void prevFrame();

    // Replaces the script of `frame` (null removes it).
    void addFrameScript(int frame, FrameScript script);

    // A child present on frames from..to only, stacked in placement order.
    void placeChild(const Ptr& child, int from, int to);
    // Child property values at `frame`; between keyframes values are linear.
    void addKeyframe(const DisplayObject* child, int frame, Pose pose);

private:
    struct Placement {
        Ptr child;
        int from, to;
        std::map<int, Pose> keys;
    };
    void enterFrame(int frame, bool runScript);
    void applyTimeline();
    void tick();
    // On the stage with every ancestor visible.
    bool shown() const;

    int frame_ = 1;
    int total_ = 1;
    bool playing_ = false;
    std::map<int, std::string> labels_;
    std::map<int, FrameScript> scripts_;
    std::vector<Placement> placements_;
    Scheduler::TaskId tickId_ = 0;
};

}  // namespace platform
