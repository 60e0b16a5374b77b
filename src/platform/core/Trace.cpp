/*
 * Sends debug lines to one process-wide sink, or to stderr when none is set; a capture swaps in
 * its own sink and restores the earlier one when destroyed.
 */
#include "platform/core/Trace.h"

#include <cstdio>

namespace platform {

namespace {
TraceSink& sink() {
    static TraceSink s;
    return s;
}
}  // namespace

void trace(std::string_view line) {
    if (auto& s = sink()) {
        s(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

TraceSink setTraceSink(TraceSink s) {
    auto old = std::move(sink());
    sink() = std::move(s);
    return old;
}

TraceCapture::TraceCapture() {
    // The sink holds `this`, so nested captures must end in reverse order of creation.
    previous_ = setTraceSink([this](std::string_view l) { lines_.emplace_back(l); });
}

TraceCapture::~TraceCapture() { setTraceSink(std::move(previous_)); }

bool TraceCapture::contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace platform
