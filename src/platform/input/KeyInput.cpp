/*
 * Makes an event on the stack for each key or piece of text, after dropping what is not valid
 * Unicode, and returns the answer of its dispatch to the caller.
 */
#include "platform/input/KeyInput.h"

#include "platform/core/Utf8.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"

namespace platform {

namespace {
// To the focused object, else the stage; kept alive while its listeners run.
bool sendToFocus(Stage& stage, Event& e) {
    DisplayObject* target = stage.focus();
    if (!target) target = &stage;
    auto keep = target->weak_from_this().lock();
    return target->dispatchEvent(e);
}
}  // namespace

KeyInput::KeyInput(Stage& stage) : stage_(stage) {}

bool KeyInput::sendKey(const char* type, int keyCode, std::uint32_t charCode) {
    // Surrogates and values above 0x10FFFF are no characters: 0xD800 becomes 0, meaning none, and
    // the key event is still sent.
    if (charCode > 0x10FFFF || (charCode >= 0xD800 && charCode <= 0xDFFF)) charCode = 0;
    KeyEvent e(type, keyCode, charCode);
    return sendToFocus(stage_, e);
}

bool KeyInput::keyDown(int keyCode, std::uint32_t charCode) { return sendKey(KeyEvent::KEY_DOWN, keyCode, charCode); }
bool KeyInput::keyUp(int keyCode, std::uint32_t charCode) { return sendKey(KeyEvent::KEY_UP, keyCode, charCode); }

bool KeyInput::text(std::string_view typed) {
    std::string clean = utf8::repair(typed, utf8::Malformed::Drop, utf8::Nul::Drop);
    // Nothing was sent, so no listener could object and the platform's action may run.
    if (clean.empty()) return true;
    TextEvent e(TextEvent::TEXT_INPUT, std::move(clean));
    return sendToFocus(stage_, e);
}

}  // namespace platform
