#include "platform/system/Clipboard.h"

#include "platform/core/Utf8.h"

namespace platform {

namespace {
std::shared_ptr<Clipboard>& slot() {
    static std::shared_ptr<Clipboard> s;
    return s;
}
}  // namespace

Clipboard& Clipboard::current() {
    auto& s = slot();
    if (!s) s = std::make_shared<MemoryClipboard>();
    return *s;
}

std::shared_ptr<Clipboard> Clipboard::install(std::shared_ptr<Clipboard> c) {
    auto old = std::move(slot());
    slot() = c ? std::move(c) : std::make_shared<MemoryClipboard>();
    return old;
}

void MemoryClipboard::setText(std::string_view text) {
    text_ = utf8::repair(text, utf8::Malformed::Drop, utf8::Nul::Drop);
    writes_.push_back(text_);
}

void MemoryClipboard::clear() {
    text_.clear();
    ++clears_;
}

}  // namespace platform
