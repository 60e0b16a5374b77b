/*
 * Backs the clipboard and URL opening with SDL. The clipboard reads its own copy of the text only
 * while the last write to SDL failed.
 */
#include "platform/host/SdlServices.h"

#include <SDL.h>

#include "platform/core/Trace.h"
#include "platform/core/Utf8.h"

namespace platform {

bool SdlClipboard::setText(std::string_view text) {
    std::string clean = utf8::repair(text, utf8::Malformed::Drop, utf8::Nul::Drop);
    // SDL takes a C string, which ends at the first NUL, hence the repair above.
    useFallback_ = SDL_SetClipboardText(clean.c_str()) != 0;
    if (useFallback_) trace(std::string("clipboard refused the text: ") + SDL_GetError());
    fallback_ = std::move(clean);
    // The game can still paste the fallback, but no other program can.
    return !useFallback_;
}

std::string SdlClipboard::text() const {
    if (useFallback_) return fallback_;
    // The caller owns this memory and must release it with SDL_free; out is a separate copy.
    char* t = SDL_GetClipboardText();
    std::string out = t ? utf8::repair(t, utf8::Malformed::Drop, utf8::Nul::Drop) : std::string();
    SDL_free(t);
    return out;
}

void SdlClipboard::clear() {
    fallback_.clear();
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

}  // namespace platform
