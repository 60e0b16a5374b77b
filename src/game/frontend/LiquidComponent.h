#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/WorkScope.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Tweens.h"

namespace platform {
class Container;
class DisplayObject;
class Stage;
}

namespace game {

class SectionHost;

// The scopes `object` lies in now, itself included: those of every component
// on its way up the display tree.
platform::WorkGuard workGuardOf(const platform::DisplayObject& object);
// Tweens and delayed calls that end with those scopes.
platform::Tweens tweensOf(const platform::DisplayObject& object);

// The base of every screen, panel and bar: one device-independent unit and one
// layout hook. While on the display, every addition and every stage resize
// computes the virtual screen size (stage pixels / density ratio) and calls
// setScreenSize with it. The one that is the display root (the main class, or
// a test's root) scales itself by that ratio; no other touches the root.
class LiquidComponent : public platform::MovieClip {
public:
    static constexpr double SMALL_SCREEN_THRESHOLD = 12;  // cm of diagonal
    static constexpr double TARGET_DPI_BIG_SCREEN = 120;
    static constexpr double TARGET_DPI_SMALL_SCREEN = 240;

    explicit LiquidComponent(int totalFrames = 1);
    ~LiquidComponent() override;

    std::int32_t currentWidth = 100;
    std::int32_t currentHeight = 100;
    double rootScaleFactor = 1;
    bool onSmallScreen = false;

    // The layout hook, with the virtual size of the area (the whole screen
    // when called by the base).
    virtual void setScreenSize(int width, int height);

    // Origin to the middle of the area.
    void center(int width, int height);
    // Moves the component so its bounds (as getBounds reports them) are centred in the area.
    void centerContents(int width, int height);
    // Shrinks uniformly until the drawn content fits; never enlarges.
    virtual void reduceIfNeeded(int width, int height);
    // Stretch, contain (proportional) or cover (proportional + fillAll).
    void scaleToFit(int width, int height, bool proportional = false, bool fillAll = true);

    // The density ratio for a screen: dpi over the target of its class; 1 when
    // the density is unknown or not positive.
    static double densityRatio(double dpi, bool smallScreen);
    // Whether a screen of resX x resY pixels at dpi has a diagonal under 12 cm.
    static bool isSmallScreen(double resX, double resY, double dpi);

    // Short text naming the component in trace lines.
    virtual std::string describe() const;

    // The application that shows this screen, given by it; null in a test
    // that builds the screen alone, so calls through it must check.
    SectionHost* host() const { return host_; }
    void setHost(SectionHost* h) { host_ = h; }

    // This component's own span for deferred work (a section's is opened and
    // closed by the application as it comes and goes).
    platform::WorkScope& workScope();
    // Tweens and delayed calls that end with this component's scope and with
    // the scopes of the components it lies in; `inner` narrows them further.
    platform::Tweens tweens() const;
    platform::Tweens tweens(const platform::WorkScope& inner) const;

protected:
    // The drawn extent at scale 1 in the parent's space, ignoring getBounds overrides.
    platform::Rect drawnSizeAtScaleOne();

private:
    void attach();
    void onAddedToStage();
    void onRemovedFromStage();
    void layout();

    friend platform::WorkGuard workGuardOf(const platform::DisplayObject& object);
    platform::WorkScope scope_;
    platform::WeakRef listenedStage_;
    bool attached_ = false;
    SectionHost* host_ = nullptr;
};

// The host of the nearest component from `o` up (itself first) that was given
// one, so a panel or a widget inside a section finds its section's; null when
// none was (a test building a screen alone).
SectionHost* hostOf(const platform::DisplayObject& o);

// Where a pop-up of `owner` goes: the host's overlay layer, or, without one,
// the owner's own parent (over the owner and its siblings), or the owner itself
// when it is the display root; null off the display.
platform::Container* popUpLayer(platform::DisplayObject& owner);

}  // namespace game
