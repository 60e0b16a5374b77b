#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The debug trace. Lines go to stderr unless a sink is installed.
void trace(std::string_view line);

using TraceSink = std::function<void(std::string_view)>;
// Installs a sink, returning the previous one.
TraceSink setTraceSink(TraceSink sink);

// Collects trace lines for the lifetime of the object (tests).
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    TraceSink previous_;
};

}  // namespace platform
