#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The system clipboard, plain text only. Hosts install their own; until
// then a clipboard in memory stands in.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Text is stored as valid UTF-8 (malformed bytes dropped). False when
    // the system refused it: other programs will not paste it.
    virtual bool setText(std::string_view text) = 0;
    virtual std::string text() const = 0;
    virtual void clear() = 0;

    static Clipboard& current();
    // Installs `c` (null: a fresh memory clipboard); returns the previous one.
    static std::shared_ptr<Clipboard> install(std::shared_ptr<Clipboard> c);
};

// Keeps the text in memory and remembers every text put on it (tests).
class MemoryClipboard : public Clipboard {
public:
    bool setText(std::string_view text) override;
    std::string text() const override { return text_; }
    void clear() override;
    // Refuses every text from now on, as a clipboard without a system would.
    void setFailing(bool on) { failing_ = on; }

    const std::vector<std::string>& writes() const { return writes_; }
    int clears() const { return clears_; }

private:
    std::string text_;
    std::vector<std::string> writes_;
    int clears_ = 0;
    bool failing_ = false;
};

}  // namespace platform
