#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/CountFormat.h"
#include "game/frontend/SectionHost.h"

namespace testing_support {

// The application as a screen sees it, noting every request: lets a section,
// a bar or the header be built and driven without the main class.
class RecordingHost : public game::SectionHost {
public:
    RecordingHost(double width = 960, double height = 600) : width_(width), height_(height) {}

    void putSection(const std::string& name, bool) override { calls.push_back("put:" + name); }
    void backToLastSection() override { calls.push_back("back"); }
    void goToLanguageScreen() override { calls.push_back("language"); }
    void resetData() override { calls.push_back("reset"); }
    void restartCreate() override { calls.push_back("restartCreate"); }
    std::shared_ptr<game::InteractiveTutorial> getTutorial(const game::LiquidComponent&) override { return nullptr; }
    void removeTutorial(const game::LiquidComponent&) override {}
    const platform::NumberFormat& numberFormat() const override { return format; }
    double screenWidth() const override { return width_; }
    double screenHeight() const override { return height_; }
    // Pop-ups go on `overlay` when the test names one.
    platform::Container* overlayLayer() override { return overlay; }
    void liftForKeyboard(double dy) override {
        lifts.push_back(dy);
        calls.push_back("lift");
    }

    std::vector<std::string> calls;
    std::vector<double> lifts;
    platform::Container* overlay = nullptr;
    platform::NumberFormat format = game::countFormat();

private:
    double width_, height_;
};

}  // namespace testing_support
