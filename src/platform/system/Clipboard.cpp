/*
 * Gives access to the process's one clipboard and implements the one kept in memory.
 */
#include "platform/system/Clipboard.h"

#include "platform/core/Utf8.h"
#include "platform/system/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<Clipboard, MemoryClipboard>& slot() {
    static ServiceSlot<Clipboard, MemoryClipboard> s;
    return s;
}
}  // namespace

Clipboard& Clipboard::current() { return slot().current(); }

std::shared_ptr<Clipboard> Clipboard::install(std::shared_ptr<Clipboard> c) { return slot().install(std::move(c)); }

bool MemoryClipboard::setText(std::string_view text) {
    // A refused text leaves both text_ and the record of writes as they were.
    if (failing_) return false;
    text_ = utf8::repair(text, utf8::Malformed::Drop, utf8::Nul::Drop);
    writes_.push_back(text_);
    return true;
}

// The record of writes is kept; only the current text goes.
void MemoryClipboard::clear() {
    text_.clear();
    ++clears_;
}

}  // namespace platform
