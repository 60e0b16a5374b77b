#pragma once

#include "platform/system/Clipboard.h"
#include "platform/system/Url.h"

namespace platform {

// The system services on SDL. Without a real display (SDL's dummy or
// offscreen video driver) URLs are written to the trace instead. Alerts are
// no system dialog here: the host shows them on its stage (StageAlert).

class SdlClipboard : public Clipboard {
public:
    bool setText(std::string_view text) override;
    std::string text() const override;
    void clear() override;

private:
    std::string fallback_;  // when SDL cannot hold the text
    bool useFallback_ = false;
};

class SdlUrlOpener : public UrlOpener {
public:
    explicit SdlUrlOpener(bool traceOnly) : traceOnly_(traceOnly) {}
    bool open(const std::string& url) override;

private:
    bool traceOnly_;
};

}  // namespace platform
