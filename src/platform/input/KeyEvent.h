#pragma once

#include <cstdint>

#include "platform/core/Event.h"

namespace platform {

// Key codes the game names. The back key is Escape on a desktop and the
// device's back key elsewhere; hosts report both as BACK.
namespace Keyboard {
constexpr int BACKSPACE = 8;
constexpr int TAB = 9;
constexpr int ENTER = 13;
constexpr int ESCAPE = 27;
constexpr int SPACE = 32;
constexpr int LEFT = 37;
constexpr int UP = 38;
constexpr int RIGHT = 39;
constexpr int DOWN = 40;
constexpr int DELETE = 46;
constexpr int BACK = 0x01000016;
constexpr int MENU = 0x01000012;
}  // namespace Keyboard

// Sent to the focused object (or the stage) and bubbles up.
class KeyEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyEvent(const std::string& type, int keyCode, std::uint32_t charCode = 0)
        : Event(type, true), keyCode_(keyCode), charCode_(charCode) {}

    int keyCode() const { return keyCode_; }
    // Unicode code point of the typed character, 0 for none.
    std::uint32_t charCode() const { return charCode_; }

private:
    int keyCode_;
    std::uint32_t charCode_;
};

// Text typed into the focused field (from the host's text input).
class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";
    TextEvent(const std::string& type, std::string text) : Event(type, true), text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace platform
