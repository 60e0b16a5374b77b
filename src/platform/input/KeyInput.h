#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

class Stage;

// Routes keys and typed text to the stage's focused object (or the stage
// when nothing has focus); the events bubble up to the stage. Each call
// answers whether the platform's own action may run: false when a listener
// called preventDefault().
class KeyInput {
public:
    explicit KeyInput(Stage& stage);

    bool keyDown(int keyCode, std::uint32_t charCode = 0);
    bool keyUp(int keyCode, std::uint32_t charCode = 0);
    // TEXT_INPUT with the text as valid UTF-8; nothing is sent when no text is left.
    bool text(std::string_view typed);

private:
    bool sendKey(const char* type, int keyCode, std::uint32_t charCode);
    Stage& stage_;
};

}  // namespace platform
