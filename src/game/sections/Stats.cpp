/*
 * Copies the model's figures into a list in row order, then writes each row's label and value from
 * it. The last row is a time with its own text rule, and the others are formatted as counts. Both
 * set-up and layout refill the rows, so the figures are read afresh each time.
 */
#include "game/sections/Stats.h"

#include <cmath>
#include <cstdio>

#include "game/Copies.h"
#include "game/Data.h"
#include "game/art/PlayerScreensArt.h"
#include "game/art/Type.h"
#include "game/frontend/SectionHost.h"
#include "platform/system/NumberFormat.h"
#include "platform/text/TextField.h"

namespace game {

Stats::Stats() : PlayerScreen("stats") { art::screens::buildStats(*this, &PlayerScreen::makeButton); }

void Stats::setScreenSize(int width, int height) {
    fitTwoLayouts(width, height);
    setTitle("statsTitle");
    updateStats();
}

void Stats::init() {
    setTitle("statsTitle");
    PlayerScreen::init();
    updateStats();
}

std::string Stats::fastestText(double seconds) {
    // Exactly 500 means no record, so it must be caught before rounding; infinities and NaN read
    // the same way.
    if (!std::isfinite(seconds) || seconds == NO_FASTEST) return "N/A";
    // A hair over the half, so 7.255 (stored as 7.25499...) rounds up as written.
    const double cents = std::floor(seconds * 100 + 0.5 + 1e-7);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", cents / 100);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The zero loop stops at the point, so whole tens survive: "10.00" becomes "10." and then
    // "10", while "7.50" ends as "7.5".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

void Stats::updateStats() {
    statsValues.assign(ROWS, 0);
    if (auto* d = Data::data.get()) {
        // The order must match the label list, and the time must stay last because the loop below
        // picks its format by position. The longest sequence is shown less one, so a stored 5
        // reads 4.
        statsValues = {double(d->createdTolvo().size()),
                       double(d->solved()),
                       double(d->atFirstTry()),
                       double(d->maxSequence()) - 1,
                       double(d->attempts()),
                       double(d->maxAttempts()),
                       double(d->passed()),
                       d->fastestTolvo()};
    }
    // Uses the host's number format when there is a host, and plain digits without decimals
    // otherwise.
    auto count = [this](double v) {
        if (host()) return host()->numberFormat().formatNumber(v);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return std::string(buf);
    };
    for (int i = 0; i < ROWS; ++i) {
        if (auto* label = child<platform::TextField>("stat" + std::to_string(i)))
            art::setFittedText(*label, Copies::getCopy("statsCopies", i), 22, 12);
        auto* value = child<platform::TextField>("val" + std::to_string(i));
        if (!value) continue;
        const double v = statsValues[std::size_t(i)];
        value->setText(i == ROWS - 1 ? fastestText(v) : count(v));
    }
}

}  // namespace game
