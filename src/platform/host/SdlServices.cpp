/*
 * Puts the clipboard, URL opening and message boxes on SDL, each with something to fall back on.
 * Clipboard text is repaired on the way in and on the way out, and a local copy stands in while
 * the last write to SDL has failed. When SDL refuses a URL or an alert, the error or the message
 * goes to the trace.
 */
#include "platform/host/SdlServices.h"

#include <SDL.h>

#include "platform/core/Trace.h"
#include "platform/core/Utf8.h"

namespace platform {

void SdlClipboard::setText(std::string_view text) {
    std::string clean = utf8::repair(text, utf8::Malformed::Drop, utf8::Nul::Drop);
    useFallback_ = SDL_SetClipboardText(clean.c_str()) != 0;
    fallback_ = std::move(clean);
}

std::string SdlClipboard::text() const {
    if (useFallback_) return fallback_;
    char* t = SDL_GetClipboardText();
    std::string out = t ? utf8::repair(t, utf8::Malformed::Drop, utf8::Nul::Drop) : std::string();
    SDL_free(t);
    return out;
}

void SdlClipboard::clear() {
    fallback_.clear();
    // If SDL cannot clear, text() reads the emptied copy, not the old system text.
    useFallback_ = SDL_SetClipboardText("") != 0;
}

bool SdlUrlOpener::open(const std::string& url) {
    if (traceOnly_) {
        trace("[url] " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    trace(std::string("openUrl failed: ") + SDL_GetError());
    return false;
}

void SdlAlert::show(const std::string& message, const std::string& title, const std::vector<std::string>& buttons) {
    if (traceOnly_) {
        trace("[alert] " + title + ": " + message);
        return;
    }
    std::vector<SDL_MessageBoxButtonData> data;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // A single button gets both flags, so Return and Escape both press it; of three, Return
        // presses 0 and Escape 2.
        if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = 0;
    // Blocks the loop like a native dialog; the clock step after it is clamped.
    if (SDL_ShowMessageBox(&box, &pressed) != 0) trace("[alert] " + title + ": " + message);
}

}  // namespace platform
