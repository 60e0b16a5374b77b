/*
 * Moves a playhead over numbered frames and keeps the sprite's children in step with it. Scheduler
 * ticks, gotos and a shrinking frame count all end in enterFrame, which first updates the placed
 * children and then runs the script of the new frame. Placing a child or adding a keyframe
 * reapplies the current frame at once, without running a script. Frame arguments are clamped to
 * the total at the time of the call, so the total should be set before labels, scripts and
 * placements.
 */
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <limits>

namespace platform {

MovieClip::MovieClip(int totalFrames) : total_(std::max(1, totalFrames)) {
    // A stopped clip, or one that shows nowhere, lets the host sleep (its
    // frames still advance when the clock does).
    tickId_ = Scheduler::main().addFrameHandler(Scheduler::Phase::Timeline, Callback(this, &MovieClip::tick), [this] {
        return playing_ && total_ > 1 && shown() ? 0.0 : std::numeric_limits<double>::infinity();
    });
}

bool MovieClip::shown() const {
    for (const DisplayObject* o = this; o; o = o->parent())
        if (!o->visible()) return false;
    return stage() != nullptr;
}

// The scheduler's handler holds a raw pointer to this clip, so it must be gone before the clip is.
MovieClip::~MovieClip() { Scheduler::main().removeFrameHandler(tickId_); }

void MovieClip::setTotalFrames(int n) {
    total_ = std::max(1, n);
    // Going from 10 frames to 5 with the playhead on 8 moves it to 5 and runs that frame's script.
    // Labels, scripts and placements past the new end are kept.
    if (frame_ > total_) enterFrame(total_, true);
}

// A frame holds one label, so a later one replaces it. With 5 frames, a label for frame 9 lands on
// 5.
void MovieClip::addLabel(const std::string& label, int frame) { labels_[std::clamp(frame, 1, total_)] = label; }

int MovieClip::frameOfLabel(const std::string& label) const {
    for (auto& [f, l] : labels_)
        if (l == label) return f;
    return 0;
}

std::string MovieClip::currentLabel() const {
    std::string out;
    for (auto& [f, l] : labels_) {
        // With labels on frames 1 and 10, frame 7 reports the one on 1; before the first label the
        // result is empty.
        if (f > frame_) break;
        out = l;
    }
    return out;
}

void MovieClip::gotoAndStop(int frame) {
    // Set before entering the frame, so that a play() or goto in the frame's script has the last
    // word.
    playing_ = false;
    enterFrame(std::clamp(frame, 1, total_), true);
}

void MovieClip::gotoAndStop(const std::string& label) {
    if (int f = frameOfLabel(label)) gotoAndStop(f);
}

void MovieClip::gotoAndPlay(int frame) {
    playing_ = true;
    enterFrame(std::clamp(frame, 1, total_), true);
}

void MovieClip::gotoAndPlay(const std::string& label) {
    if (int f = frameOfLabel(label)) gotoAndPlay(f);
}

// A clip with a single frame isn't started, but a flag already set stays set.
void MovieClip::play() { playing_ = total_ > 1 || playing_; }
void MovieClip::stop() { playing_ = false; }
// Stops the clip even on the last frame, where the playhead stays and no script runs.
void MovieClip::nextFrame() { gotoAndStop(std::min(frame_ + 1, total_)); }
void MovieClip::prevFrame() { gotoAndStop(std::max(frame_ - 1, 1)); }

void MovieClip::addFrameScript(int frame, FrameScript script) {
    frame = std::clamp(frame, 1, total_);
    if (script)
        scripts_[frame] = std::move(script);
    else
        scripts_.erase(frame);
}

void MovieClip::placeChild(const Ptr& child, int from, int to) {
    if (!child) return;
    // The range is inclusive at both ends; if `from` is greater than `to`, the child is present on
    // no frame.
    placements_.push_back({child, std::clamp(from, 1, total_), std::clamp(to, 1, total_), {}});
    applyTimeline();
}

void MovieClip::addKeyframe(const DisplayObject* child, int frame, Pose pose) {
    // A child must be placed before it gets keyframes, otherwise nothing is stored. A second pose
    // for the same frame replaces the first whole.
    for (auto& p : placements_)
        if (p.child.get() == child) p.keys[std::clamp(frame, 1, total_)] = pose;
    applyTimeline();
}

// Children are updated before the script runs, so the script finds those of the new frame.
// Entering the frame already shown runs no script.
void MovieClip::enterFrame(int frame, bool runScript) {
    bool changed = frame != frame_;
    frame_ = frame;
    applyTimeline();
    if (changed) invalidate();
    if (runScript && changed) {
        auto it = scripts_.find(frame_);
        if (it != scripts_.end()) {
            auto script = it->second;  // the script may replace itself
            script(*this);
        }
    }
}

void MovieClip::applyTimeline() {
    // Placed children present on this frame, in placement order, each kept
    // just above the previous present one.
    DisplayObject* previous = nullptr;
    for (auto& p : placements_) {
        bool present = frame_ >= p.from && frame_ <= p.to;
        if (!present) {
            // A child that has meanwhile been moved to another parent is left there.
            if (p.child->parent() == this) removeChild(p.child.get());
            continue;
        }
        if (p.child->parent() != this) {
            int index = previous ? getChildIndex(previous) + 1 : 0;
            addChildAt(p.child, index);
        }
        previous = p.child.get();
        if (p.keys.empty()) continue;
        // Interpolate each property between the keyframes around this frame.
        auto after = p.keys.lower_bound(frame_);
        // Each property looks for its own neighbours and skips keyframes that don't set it. With x
        // 0 on frame 1 and 100 on frame 11, frame 4 gives t = 3/10 and x 30.
        auto valueOf = [&](std::optional<double> Pose::*m) -> std::optional<double> {
            const Pose* lo = nullptr;
            int loF = 0;
            for (auto it = p.keys.begin(); it != p.keys.end() && it->first <= frame_; ++it)
                if ((it->second.*m)) {
                    lo = &it->second;
                    loF = it->first;
                }
            const Pose* hi = nullptr;
            int hiF = 0;
            for (auto it = after; it != p.keys.end(); ++it)
                if (it->first >= frame_ && (it->second.*m)) {
                    hi = &it->second;
                    hiF = it->first;
                    break;
                }
            // Before its first keyframe a property takes that keyframe's value, and after the last
            // it holds the last. One that no keyframe sets gives nothing and the child keeps its
            // own.
            if (!lo) return hi ? (hi->*m) : std::nullopt;
            // A keyframe exactly on this frame is found from both sides; returning here avoids
            // dividing by zero.
            if (!hi || hiF == loF) return lo->*m;
            double t = double(frame_ - loF) / double(hiF - loF);
            return *(lo->*m) + (*(hi->*m) - *(lo->*m)) * t;
        };
        auto& c = *p.child;
        if (auto v = valueOf(&Pose::x)) c.setX(*v);
        if (auto v = valueOf(&Pose::y)) c.setY(*v);
        if (auto v = valueOf(&Pose::scaleX)) c.setScaleX(*v);
        if (auto v = valueOf(&Pose::scaleY)) c.setScaleY(*v);
        if (auto v = valueOf(&Pose::rotation)) c.setRotation(*v);
        if (auto v = valueOf(&Pose::alpha)) c.setAlpha(*v);
    }
}

void MovieClip::tick() {
    if (!playing_ || total_ <= 1 || !stage()) return;
    // With 3 frames the playhead runs 1, 2, 3, 1.
    enterFrame(frame_ >= total_ ? 1 : frame_ + 1, true);
}

}  // namespace platform
