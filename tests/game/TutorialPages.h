#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/Copies.h"
#include "game/InteractiveTutorial.h"
#include "platform/host/HeadlessHost.h"
#include "platform/text/TextField.h"

namespace testing_support {

// Reads and turns the tutorial bubble's pages the way a player does.
struct TutorialPages {
    platform::HeadlessHost* host = nullptr;
    // The bubble in use, or null.
    std::function<game::InteractiveTutorial*()> bubble;
    // Runs the clock by some milliseconds.
    std::function<void(double)> advance;

    // The page shown, its line breaks turned back into blanks; "" without a bubble.
    std::string page() const {
        auto* b = bubble();
        if (!b || !b->message) return "";
        std::string s = b->message->text();
        for (auto& c : s)
            if (c == '\n') c = ' ';
        return s;
    }
    bool showing(const char* key) const { return page() == game::Copies::getCopy(key); }
    // Runs the clock until the page of `key` shows.
    bool until(const char* key, double limitMs = 90000) const {
        for (double t = 0; t < limitMs; t += 100) {
            if (showing(key)) return true;
            advance(100);
        }
        ADD_FAILURE() << "no page " << key << ", showing \"" << page() << "\"";
        return false;
    }
    // A finger on the bubble once it has flown in.
    void tap() const {
        advance(1100);
        auto* b = bubble();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(host->tap(*b->background)) << "something lies over the bubble";
        advance(150);
    }
    // Taps until the page of `key` shows, or with null until the bubble is given back.
    void tapUntil(const char* key) const {
        for (int i = 0; i < 12; ++i) {
            if (key ? showing(key) : !bubble()) return;
            tap();
        }
        ADD_FAILURE() << "never reached " << (key ? key : "the end of the chain");
    }
};

}  // namespace testing_support
