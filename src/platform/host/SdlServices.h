#pragma once

#include "platform/system/Alert.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Url.h"

namespace platform {

// The system services on SDL. Without a real display (SDL's dummy or
// offscreen video driver) URLs and alerts are written to the trace instead.

class SdlClipboard : public Clipboard {
public:
    void setText(std::string_view text) override;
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

class SdlAlert : public Alert {
public:
    explicit SdlAlert(bool traceOnly) : traceOnly_(traceOnly) {}
    bool supported() const override { return true; }
    void show(const std::string& message, const std::string& title, const std::vector<std::string>& buttons) override;

private:
    bool traceOnly_;
};

}  // namespace platform
