#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/display/DisplayObject.h"
#include "platform/text/TextFormat.h"

typedef struct _PangoLayout PangoLayout;

namespace platform {

class Event;
class KeyEvent;
class PointerEvent;
class Stage;

enum class TextFieldType { Dynamic, Input };
// Whether and how the box follows the text: Left keeps the left edge,
// Center the middle, Right the right edge. With word wrap only the height follows.
enum class TextFieldAutoSize { None, Left, Center, Right };

// A box of plain text laid out by Pango. Text is never markup: "<b>" and
// "&amp;" show as typed. Characters are counted in Unicode code points
// (indexes, lengths, maxChars). The box has a 2 px gutter on every side;
// width and height of a text field size the box, they do not scale it.
//
// An input field takes the focus when pressed, edits on TEXT_INPUT and on
// KEY_DOWN (backspace, delete, left, right, enter) and sends CHANGE after a
// change by typing. Editing is the default action of those events: it
// happens after every listener on their path has run, and not at all when a
// listener prevents it or stops it on the way.
class TextField : public DisplayObject {
public:
    static constexpr double GUTTER = 2;

    TextField();
    ~TextField() override;

    // --- content ---
    const std::string& text() const { return text_; }
    // Replaces the text (UTF-8, malformed bytes shown as U+FFFD, controls
    // dropped); all of it takes the default format. Ignores maxChars and restrict.
    void setText(std::string_view text);
    // Adds text at the end in the default format.
    void appendText(std::string_view text);
    // Code points.
    int length() const { return static_cast<int>(chars_.size()); }

    // The format of text set or typed from now on; fields set in `f` replace
    // those of the current default.
    const TextFormat& defaultTextFormat() const { return default_; }
    void setDefaultTextFormat(const TextFormat& f);
    // Applies the set fields of `f` to characters [begin, end); begin -1:
    // the whole text; end -1: the one character at begin.
    void setTextFormat(const TextFormat& f, int begin = -1, int end = -1);
    // What the characters of the range share (unset where they differ);
    // the default format for an empty text.
    TextFormat getTextFormat(int begin = -1, int end = -1) const;

    // --- measurement (pixels, without the gutter) ---
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    // --- the box ---
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setBoxSize(double w, double h);
    // The box in the parent's units at the current scale (the scale stays).
    void setWidth(double w) override;
    void setHeight(double h) override;

    bool multiline() const { return multiline_; }
    void setMultiline(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize a);

    bool background() const { return background_; }
    void setBackground(bool on);
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t c);
    bool border() const { return border_; }
    void setBorder(bool on);
    std::uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(std::uint32_t c);

    // --- input ---
    TextFieldType type() const { return type_; }
    void setType(TextFieldType t);
    bool selectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    // Most characters typing may bring the text to; 0: no limit.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n);
    // Most UTF-8 bytes typing may bring the text to (whole characters only); 0: no limit.
    std::size_t maxBytes() const { return maxBytes_; }
    void setMaxBytes(std::size_t n) { maxBytes_ = n; }
    // Characters typing may enter, e.g. "A-Z0-9" or "^0-9"; "-", "^" and
    // "\" are escaped with "\"; unset: any.
    const std::optional<std::string>& restrict() const { return restrict_; }
    void setRestrict(std::optional<std::string> r);

    int caretIndex() const { return caret_; }
    void setCaretIndex(int i);
    bool hasFocus() const;
    // Whether the caret is drawn right now (focused input, blink phase on).
    bool caretShown() const;
    static constexpr double CARET_BLINK_MS = 500;

    // --- display object ---
    bool isInteractive() const override { return true; }
    Rect ownContentBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }
    Rect inkBounds() const override;
    void drawContent(cairo_t* cr) const override;

protected:
    void defaultAction(Event& e) override;

private:
    struct LayoutDeleter {
        void operator()(PangoLayout* l) const;
    };

    void contentChanged();
    void boxChanged();
    void applyAutoSize();
    PangoLayout* layout() const;
    void buildLayout() const;
    double alignOffset() const;
    Point layoutOrigin() const;
    double inkTop() const;
    int formatIndexOf(const TextFormat& complete);
    const TextFormat& paragraphFormat() const;
    void replaceRange(int begin, int end, std::string_view insert);
    void resetFormats();
    void compactFormats();

    // Input.
    void onMouseDown(PointerEvent& e);
    void onAddedToStage();
    void onRemovedFromStage();
    void onFocusChange();
    void editByKey(const KeyEvent& e);
    void hookStage();
    void unhookStage();
    bool editable() const;
    bool typedHere(const Event& e) const;
    void typeText(std::string_view typed);
    // After an edit by typing: relayout, caret on, CHANGE.
    void typedChange();
    void blink();
    void restartBlink();
    void stopBlink();
    int cursorStep(int from, int direction) const;
    int deleteStart(int from) const;
    void ensureCaretVisible();
    bool accepts(char32_t c) const;

    std::string text_;
    std::u32string chars_;
    std::vector<std::size_t> offsets_;   // byte offset of each code point, plus the end
    std::vector<int> charFormat_;        // index into formats_ per code point
    std::vector<TextFormat> formats_;    // complete formats in use
    TextFormat default_ = TextFormat::defaults();

    double boxWidth_ = 100, boxHeight_ = 100;
    bool multiline_ = false;
    bool wordWrap_ = false;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
    bool background_ = false, border_ = false;
    std::uint32_t backgroundColor_ = 0xFFFFFF, borderColor_ = 0x000000;

    TextFieldType type_ = TextFieldType::Dynamic;
    bool selectable_ = true;
    int maxChars_ = 0;
    std::size_t maxBytes_ = 0;
    std::optional<std::string> restrict_;
    int caret_ = 0;
    double scrollX_ = 0;
    bool focused_ = false;
    bool caretOn_ = false;
    Scheduler::TaskId blinkTask_ = 0;
    WeakRef hookedStage_;

    mutable std::unique_ptr<PangoLayout, LayoutDeleter> layout_;
    mutable bool layoutDirty_ = true;
};

}  // namespace platform
