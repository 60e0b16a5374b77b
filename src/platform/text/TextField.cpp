/*
 * Keeps a styled string in parallel arrays, turns it into a Pango layout on demand and draws that
 * layout with cairo into a box that may follow the text's size. Edits pass through replaceRange or
 * setText, which update the arrays, and then contentChanged, which marks the layout stale, refits
 * the box and asks for a redraw; the next measurement or drawing rebuilds the layout. Pango counts
 * in bytes while the field counts in code points, so offsets_ translates between the two. For an
 * input field, a listener on the stage's focus drives the caret blinking and the soft keyboard,
 * and key and text events become edits in defaultAction.
 */
#include "platform/text/TextField.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Utf8.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/SoftKeyboard.h"
#include "platform/text/Fonts.h"

namespace platform {

namespace {

// Box sizes beyond this overflow Pango's integer units.
constexpr double MAX_BOX = 1e6;

// Converts pixels to Pango's 1024ths, held within half the int range. The comparisons are negated
// so that NaN, which fails every comparison, takes the first return instead of reaching lround. A
// box of 1e6 px gives 1,024,000,000 and still fits below the upper limit of about 1,073,741,823.
int pangoUnits(double px) {
    double u = px * PANGO_SCALE;
    if (!(u > INT_MIN / 2)) return INT_MIN / 2;
    if (!(u < INT_MAX / 2)) return INT_MAX / 2;
    return static_cast<int>(std::lround(u));
}
double pixels(int units) { return static_cast<double>(units) / PANGO_SCALE; }

// Dereferences each optional field, so `f` must be a complete format. The caller owns the result
// and has to free it.
PangoFontDescription* describe(const TextFormat& f) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, f.font->c_str());
    pango_font_description_set_absolute_size(d, *f.size * PANGO_SCALE);
    pango_font_description_set_weight(d, *f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, *f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

void setSourceColor(cairo_t* cr, std::uint32_t c) {
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

// Styles the bytes [begin, end), not code points. The list takes ownership of each attribute
// inserted, while the font attribute copies the description, which is why `d` is freed right
// after.
void addRun(PangoAttrList* list, const TextFormat& f, unsigned begin, unsigned end) {
    auto put = [&](PangoAttribute* a) {
        a->start_index = begin;
        a->end_index = end;
        pango_attr_list_insert(list, a);
    };
    PangoFontDescription* d = describe(f);
    put(pango_attr_font_desc_new(d));
    pango_font_description_free(d);
    std::uint32_t c = *f.color;
    // Pango colours have 16 bits per channel; multiplying by 257 spreads 8 bits over the full
    // range, so 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
    put(pango_attr_foreground_new(((c >> 16) & 0xFF) * 257, ((c >> 8) & 0xFF) * 257, (c & 0xFF) * 257));
    if (*f.letterSpacing != 0) put(pango_attr_letter_spacing_new(pangoUnits(*f.letterSpacing)));
    if (*f.underline) put(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
}

// The share of the spare width that goes to the left of the text. Justify falls under the default
// and starts at the left.
double alignFactor(TextAlign a) {
    switch (a) {
        case TextAlign::Center: return 0.5;
        case TextAlign::Right: return 1;
        default: return 0;
    }
}

// The share of a width change by which the left edge moves: none for Left, half for Center, all of
// it for Right.
double autoSizeFactor(TextFieldAutoSize a) {
    switch (a) {
        case TextFieldAutoSize::Center: return 0.5;
        case TextFieldAutoSize::Right: return 1;
        default: return 0;
    }
}

// Stores `value`; whether that changed anything.
template <class T>
bool change(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

// The characters [begin, end) of a text of `n`: begin -1 the whole text, end
// -1 the one character at begin. False when the range holds none.
bool resolveRange(int n, int& begin, int& end) {
    // A negative begin overrides whatever end was passed. With n = 5, (-1, 3) gives [0, 5) and (3,
    // -1) gives [3, 4).
    if (begin < 0) {
        begin = 0;
        end = n;
    } else if (end < 0) {
        end = begin + 1;
    }
    // begin is clamped first because it is the lower limit for end. With n = 5, (2, 9) becomes [2,
    // 5), while (7, -1) collapses to [5, 5) and reports false.
    begin = std::min(begin, n);
    end = std::clamp(end, begin, n);
    return begin < end;
}

bool isInputField(const DisplayObject* o) {
    auto* tf = dynamic_cast<const TextField*>(o);
    return tf && tf->type() == TextFieldType::Input;
}

}  // namespace

// A PangoLayout is a GObject, so its reference is dropped with g_object_unref rather than delete.
void TextField::LayoutDeleter::operator()(PangoLayout* l) const {
    if (l) g_object_unref(l);
}

// Sets up what the other methods rely on even for an empty text: offsets_ has one more entry than
// chars_, and formats_ holds at least one format.
TextField::TextField() {
    offsets_ = {0};
    formats_ = {default_};
    addEventListener(PointerEvent::MOUSE_DOWN, this, &TextField::onMouseDown);
    addEventListener(Event::ADDED_TO_STAGE, this, &TextField::onAddedToStage);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &TextField::onRemovedFromStage);
}

// Listeners left on a stage expire with the field; only the blink task needs dropping.
TextField::~TextField() { Scheduler::main().cancel(blinkTask_); }

// --- content ---

void TextField::resetFormats() {
    // charFormat_ must already match the new chars_ in size when this returns, so chars_ has to be
    // assigned before the call.
    formats_ = {default_};
    charFormat_.assign(chars_.size(), 0);
}

// Replaces the content without sending CHANGE, which only typing does. The caret goes to the end
// of the new text and any horizontal scroll is dropped.
void TextField::setText(std::string_view text) {
    text_ = utf8::sanitize(text);
    chars_ = utf8::decode(text_);
    offsets_ = utf8::offsets(text_);
    resetFormats();
    caret_ = length();
    scrollX_ = 0;
    contentChanged();
}

void TextField::appendText(std::string_view text) {
    std::string add = utf8::sanitize(text);
    if (add.empty()) return;
    // The caret stays where it was, even if it stood at the old end.
    replaceRange(length(), length(), add);
    contentChanged();
}

// Swaps the code points [begin, end) for `insert` in all parallel arrays; needs 0 <= begin <= end
// <= length(). It does not mark the layout stale, so the caller must run contentChanged before
// anything reads the layout again.
void TextField::replaceRange(int begin, int end, std::string_view insert) {
    std::u32string added = utf8::decode(insert);
    // Uses the old byte offsets, so it has to come before offsets_ is recomputed. In "aéb" the
    // offsets are 0, 1, 3, 4, and replacing [1, 2) touches bytes 1 and 2.
    text_.replace(offsets_[begin], offsets_[end] - offsets_[begin], insert);
    chars_.erase(chars_.begin() + begin, chars_.begin() + end);
    chars_.insert(chars_.begin() + begin, added.begin(), added.end());
    charFormat_.erase(charFormat_.begin() + begin, charFormat_.begin() + end);
    charFormat_.insert(charFormat_.begin() + begin, added.size(), formatIndexOf(default_));
    offsets_ = utf8::offsets(text_);
}

// Finds an equal format or appends it, so equal formats share an index. Appending may reallocate
// formats_ and invalidate references into it.
int TextField::formatIndexOf(const TextFormat& complete) {
    for (std::size_t i = 0; i < formats_.size(); ++i)
        if (formats_[i] == complete) return static_cast<int>(i);
    formats_.push_back(complete);
    return static_cast<int>(formats_.size() - 1);
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
    TextFormat merged = default_;
    merged.merge(f);
    // Characters already in the text keep their own formats; the new default reaches only text
    // set, appended or typed later.
    default_ = merged.resolved();
    // An empty field lays out (line height, alignment) by its default format.
    if (chars_.empty()) contentChanged();
}

void TextField::setTextFormat(const TextFormat& f, int begin, int end) {
    if (!resolveRange(length(), begin, end)) return;
    // Maps each old format index to its merged one, so a long range merges every distinct format
    // once. -1 means not merged yet.
    std::vector<int> remap(formats_.size(), -1);
    for (int i = begin; i < end; ++i) {
        int old = charFormat_[i];
        if (remap[old] < 0) {
            // Works on a copy, because characters outside the range may still use the old entry.
            TextFormat g = formats_[old];
            g.merge(f);
            remap[old] = formatIndexOf(g.resolved());
            // formatIndexOf may have added an entry; remap grows along with formats_ so that any
            // index into it stays valid.
            remap.resize(formats_.size(), -1);
        }
        charFormat_[i] = remap[old];
    }
    // A field recoloured over and over would otherwise collect every colour it ever had.
    if (formats_.size() > 32) compactFormats();
    contentChanged();
}

// Renumbers formats in order of first use and drops the rest. With formats A, B, C and indexes 2,
// 2, 0, the list becomes C, A and the indexes 0, 0, 1. The only caller has a non-empty range, so
// at least one format survives.
void TextField::compactFormats() {
    std::vector<TextFormat> used;
    std::vector<int> remap(formats_.size(), -1);
    for (int& index : charFormat_) {
        if (remap[index] < 0) {
            remap[index] = static_cast<int>(used.size());
            used.push_back(formats_[index]);
        }
        index = remap[index];
    }
    formats_ = std::move(used);
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    if (!resolveRange(length(), begin, end)) return default_;
    TextFormat f = formats_[charFormat_[begin]];
    // Formats are compared only where the index changes, so a uniform range costs no merging.
    for (int i = begin + 1; i < end; ++i)
        if (charFormat_[i] != charFormat_[i - 1]) f = f.common(formats_[charFormat_[i]]);
    return f;
}

// The first character decides leading and alignment for the whole field, whatever later characters
// have set.
const TextFormat& TextField::paragraphFormat() const {
    return chars_.empty() ? default_ : formats_[charFormat_[0]];
}

// The order matters: the layout must be stale before applyAutoSize measures it, and the caret must
// be in range before ensureCaretVisible uses it to index offsets_.
void TextField::contentChanged() {
    layoutDirty_ = true;
    caret_ = std::clamp(caret_, 0, length());
    applyAutoSize();
    if (focused_) ensureCaretVisible();
    invalidate();
}

// --- layout and measurement ---

PangoLayout* TextField::layout() const {
    if (!layout_ || layoutDirty_) buildLayout();
    return layout_.get();
}

// Builds a fresh layout from the current text, formats and wrapping width; the previous one is
// released by the reset. It is const, and the layout members mutable, because measuring and
// drawing trigger it.
void TextField::buildLayout() const {
    layout_.reset(pango_layout_new(Fonts::context()));
    PangoLayout* l = layout_.get();
    layoutDirty_ = false;

    const TextFormat& para = paragraphFormat();
    // The base font gives an empty text its line height, since no attribute run exists then. The
    // layout copies the description.
    PangoFontDescription* base = describe(para);
    pango_layout_set_font_description(l, base);
    pango_font_description_free(base);
    pango_layout_set_text(l, text_.data(), static_cast<int>(std::min<std::size_t>(text_.size(), INT_MAX)));

    PangoAttrList* attrs = pango_attr_list_new();
    for (std::size_t i = 0; i < chars_.size();) {
        // Extends the run while the format index stays the same: indexes 0, 0, 1 give runs [0, 2)
        // and [2, 3). The entry of offsets_ past the last character closes the final run.
        std::size_t j = i + 1;
        while (j < chars_.size() && charFormat_[j] == charFormat_[i]) ++j;
        addRun(attrs, formats_[charFormat_[i]], static_cast<unsigned>(offsets_[i]), static_cast<unsigned>(offsets_[j]));
        i = j;
    }
    pango_layout_set_attributes(l, attrs);
    // The layout holds its own reference to the list, so only the local one is released here.
    pango_attr_list_unref(attrs);

    pango_layout_set_spacing(l, pangoUnits(*para.leading));
    switch (*para.align) {
        case TextAlign::Center: pango_layout_set_alignment(l, PANGO_ALIGN_CENTER); break;
        case TextAlign::Right: pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT); break;
        default: pango_layout_set_alignment(l, PANGO_ALIGN_LEFT); break;
    }
    if (wordWrap_) {
        pango_layout_set_width(l, pangoUnits(std::max(0.0, boxWidth_ - 2 * GUTTER)));
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_justify(l, *para.align == TextAlign::Justify);
    } else {
        // A width of -1 turns wrapping off; lines then break only at line breaks in the text.
        pango_layout_set_width(l, -1);
    }
}

double TextField::textWidth() const {
    if (chars_.empty()) return 0;
    PangoRectangle logical;
    pango_layout_get_extents(layout(), nullptr, &logical);
    return std::max(0.0, pixels(logical.width));  // strong negative spacing must not give a negative box
}

// Unlike textWidth, this does not return early for an empty text: Pango still reports one line, so
// an auto-sized empty field keeps a line's height.
double TextField::textHeight() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout(), nullptr, &logical);
    return std::max(0.0, pixels(logical.height));
}

int TextField::numLines() const { return pango_layout_get_line_count(layout()); }

double TextField::alignOffset() const {
    // A wrapping layout aligns within its width; an unwrapped one only
    // relative to its longest line, so place that line in the box here.
    if (wordWrap_) return 0;
    // In a 100 px box, text 40 px wide leaves 100 - 4 - 40 = 56 px, so centred text moves by 28
    // and right-aligned text by 56. Text wider than the box gets no offset and is scrolled
    // instead.
    double room = boxWidth_ - 2 * GUTTER - textWidth();
    return room > 0 ? room * alignFactor(*paragraphFormat().align) : 0;
}

Point TextField::layoutOrigin() const { return {GUTTER + alignOffset() - scrollX_, GUTTER}; }

// --- the box ---

void TextField::setBoxSize(double w, double h) {
    // A dimension that follows the text ignores the value passed in, and so does a non-finite one;
    // both keep the current size.
    bool followsWidth = autoSize_ != TextFieldAutoSize::None && !wordWrap_;
    bool followsHeight = autoSize_ != TextFieldAutoSize::None;
    double nw = std::isfinite(w) && !followsWidth ? std::clamp(w, 0.0, MAX_BOX) : boxWidth_;
    double nh = std::isfinite(h) && !followsHeight ? std::clamp(h, 0.0, MAX_BOX) : boxHeight_;
    if (nw == boxWidth_ && nh == boxHeight_) return;
    bool widthChanged = nw != boxWidth_;
    boxWidth_ = nw;
    boxHeight_ = nh;
    // Only a wrapping layout depends on the box width, so other resizes keep the layout already
    // built. The flag must be set before applyAutoSize measures the new height.
    if (widthChanged && wordWrap_) layoutDirty_ = true;
    applyAutoSize();
    if (focused_) ensureCaretVisible();
    invalidate();
}

// Divides the scale out: at scale 2, a width of 300 gives a box of 150. A scale near zero would
// make the quotient explode, so the call is ignored.
void TextField::setWidth(double w) {
    double sx = std::abs(scaleX());
    if (!std::isfinite(w) || sx < 1e-9) return;
    setBoxSize(w / sx, boxHeight_);
}

void TextField::setHeight(double h) {
    double sy = std::abs(scaleY());
    if (!std::isfinite(h) || sy < 1e-9) return;
    setBoxSize(boxWidth_, h / sy);
}

// Changes the box fields directly instead of calling setBoxSize, which ignores sizes that follow
// the text and itself calls this method.
void TextField::applyAutoSize() {
    if (autoSize_ == TextFieldAutoSize::None) return;
    double h = std::min(textHeight() + 2 * GUTTER, MAX_BOX);
    if (!wordWrap_) {
        double w = std::min(textWidth() + 2 * GUTTER, MAX_BOX);
        // Going from 100 to 60 px wide, Right shifts by 40 and Center by 20. x is in the parent's
        // units, hence the factor scaleX().
        double shift = (boxWidth_ - w) * autoSizeFactor(autoSize_);
        boxWidth_ = w;
        if (shift != 0) setX(x() + shift * scaleX());
    }
    boxHeight_ = h;
}

void TextField::setMultiline(bool on) {
    if (change(multiline_, on)) contentChanged();
}

void TextField::setWordWrap(bool on) {
    if (!change(wordWrap_, on)) return;
    scrollX_ = 0;
    contentChanged();
}

void TextField::setAutoSize(TextFieldAutoSize a) {
    if (change(autoSize_, a)) contentChanged();
}

void TextField::setBackground(bool on) {
    if (change(background_, on)) invalidate();
}
void TextField::setBackgroundColor(std::uint32_t c) {
    // The top byte is dropped before comparing, so values that differ only there cause no redraw.
    if (change(backgroundColor_, c & 0xFFFFFF)) invalidate();
}
void TextField::setBorder(bool on) {
    if (change(border_, on)) invalidate();
}
void TextField::setBorderColor(std::uint32_t c) {
    if (change(borderColor_, c & 0xFFFFFF)) invalidate();
}

// --- drawing ---

// The top of what is drawn: the box's, or the accents' above it.
double TextField::inkTop() const {
    PangoRectangle ink;
    pango_layout_get_extents(layout(), &ink, nullptr);
    // The ink may start above the layout's origin: at -5 px with a gutter of 2 the top is -3,
    // while at -1 px it would be 1 and is held at 0.
    return std::min(0.0, layoutOrigin().y + pixels(ink.y));
}

Rect TextField::inkBounds() const {
    const double top = inkTop();
    // The height grows by as much as the top rises, which leaves the bottom edge at the box's.
    // drawContent clips to this same rectangle.
    return {0, top, boxWidth_, boxHeight_ - top};
}

void TextField::drawContent(cairo_t* cr) const {
    if (!cr) return;
    cairo_save(cr);
    cairo_new_path(cr);
    if (background_) {
        cairo_rectangle(cr, 0, 0, boxWidth_, boxHeight_);
        setSourceColor(cr, backgroundColor_);
        cairo_fill(cr);
    }
    if (border_ && boxWidth_ >= 1 && boxHeight_ >= 1) {
        // A 1 px line is centred on its path; the half-pixel inset makes it cover whole pixels
        // inside the box instead of straddling the edge.
        cairo_rectangle(cr, 0.5, 0.5, boxWidth_ - 1, boxHeight_ - 1);
        cairo_set_line_width(cr, 1);
        setSourceColor(cr, borderColor_);
        cairo_stroke(cr);
    }
    // Text outside the box is cut off, as on a phone; only the accents of
    // capitals, which this font draws above its ascent, may rise past the top.
    Point o = layoutOrigin();
    const double top = inkTop();
    cairo_rectangle(cr, 0, top, boxWidth_, boxHeight_ - top);
    cairo_clip(cr);
    // From here on coordinates are the layout's own, so the caret position needs no further
    // offset. The final restore undoes both this and the clip.
    cairo_translate(cr, o.x, o.y);
    cairo_move_to(cr, 0, 0);
    // Only a base colour: each run carries its own foreground attribute, which takes precedence.
    setSourceColor(cr, *default_.color);
    pango_cairo_show_layout(cr, layout());
    if (caretShown()) {
        PangoRectangle strong;
        pango_layout_get_cursor_pos(layout(), static_cast<int>(offsets_[caret_]), &strong, nullptr);
        cairo_new_path(cr);
        cairo_rectangle(cr, pixels(strong.x), pixels(strong.y), 1, pixels(strong.height));
        // The caret takes the colour of the character before it, or the paragraph's colour at the
        // very start, where index caret_ - 1 would not exist.
        setSourceColor(cr, caret_ > 0 ? *formats_[charFormat_[caret_ - 1]].color : *paragraphFormat().color);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// --- input ---

void TextField::setType(TextFieldType t) {
    if (t == type_) return;
    // Must be set before the calls below, since editable() reads it. Leaving Input makes
    // onFocusChange see a lost focus even while the stage still names this field.
    type_ = t;
    if (editable()) {
        hookStage();
    } else {
        onFocusChange();  // drops the caret and lets the keyboard go
        unhookStage();
    }
    scrollX_ = 0;
    contentChanged();
}

void TextField::setMaxChars(int n) { maxChars_ = std::max(0, n); }

void TextField::setRestrict(std::optional<std::string> r) { restrict_ = std::move(r); }

void TextField::setCaretIndex(int i) {
    i = std::clamp(i, 0, length());
    if (i == caret_) return;
    caret_ = i;
    if (focused_) {
        ensureCaretVisible();
        restartBlink();
    }
}

// Asks the stage directly, whereas focused_ is the state onFocusChange last acted on.
bool TextField::hasFocus() const {
    Stage* s = stage();
    return s && s->focus() == this;
}

bool TextField::caretShown() const { return focused_ && caretOn_; }

bool TextField::editable() const { return type_ == TextFieldType::Input; }

void TextField::onAddedToStage() {
    if (editable()) hookStage();
}

void TextField::onRemovedFromStage() {
    Stage* s = stage();
    // A field leaving the stage gives up the focus; coming back does not restore it.
    if (s && s->focus() == this) s->setFocus(nullptr);
    // Does nothing if clearing the focus has already brought focused_ up to date through the
    // listener; otherwise it stops the blinking here.
    onFocusChange();
    unhookStage();
}

void TextField::hookStage() {
    Stage* s = stage();
    if (!s || !editable()) return;
    // Already listening on this stage, so a repeated call adds no second listener.
    if (hookedStage_.refersTo(s)) return;
    unhookStage();
    s->addEventListener(Stage::FOCUS_CHANGE, this, &TextField::onFocusChange);
    hookedStage_ = WeakRef(s);
    // The field may already hold the focus when it starts listening, and no event would report
    // that.
    onFocusChange();
}

void TextField::unhookStage() {
    // Works on the remembered stage rather than stage(), which may be a different one by now. The
    // pin is kept in a local while the listener is removed.
    auto pin = hookedStage_.pin();
    if (auto* s = dynamic_cast<Stage*>(pin.get())) {
        s->removeEventListener(Stage::FOCUS_CHANGE, this, &TextField::onFocusChange);
    }
    hookedStage_ = WeakRef();
}

void TextField::onFocusChange() {
    Stage* s = stage();
    bool now = editable() && s && s->focus() == this;
    // Only a real transition goes further, so repeated calls neither restart the blinking nor ask
    // for the keyboard again.
    if (now == focused_) return;
    focused_ = now;
    if (focused_) {
        ensureCaretVisible();
        restartBlink();
        SoftKeyboard::of(*s).requestShow();
    } else {
        stopBlink();
        // Focus passing to another input keeps the keyboard up.
        if (s && !isInputField(s->focus())) SoftKeyboard::of(*s).requestHide();
    }
}

void TextField::onMouseDown(PointerEvent& e) {
    Stage* s = stage();
    if (!editable() || !s) return;
    // Subtracting the layout origin takes out gutter, alignment and scroll, giving the point Pango
    // expects.
    Point local = globalToLocal(e.stagePoint());
    Point o = layoutOrigin();
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout(), pangoUnits(local.x - o.x), pangoUnits(local.y - o.y), &index, &trailing);
    // Pango returns a byte index; its position in offsets_ is the code point index. `trailing`
    // then adds the characters of the cluster when its far half was hit.
    auto at = std::lower_bound(offsets_.begin(), offsets_.end(), static_cast<std::size_t>(std::max(0, index)));
    caret_ = std::clamp(static_cast<int>(at - offsets_.begin()) + trailing, 0, length());
    if (s->focus() != this)
        s->setFocus(this);
    else
        restartBlink();
    // Checked after setFocus, because focused_ may only have become true through the focus
    // listener.
    if (focused_) ensureCaretVisible();
}

// Stopping the event on its way cancels the edit too, not only preventing
// it: listeners that handle a key themselves may do either.
bool TextField::typedHere(const Event& e) const {
    return focused_ && editable() && hasFocus() && !e.propagationStopped();
}

void TextField::defaultAction(Event& e) {
    DisplayObject::defaultAction(e);
    if (!typedHere(e)) return;
    if (auto* key = dynamic_cast<const KeyEvent*>(&e); key && e.type() == KeyEvent::KEY_DOWN)
        editByKey(*key);
    else if (auto* text = dynamic_cast<const TextEvent*>(&e); text && e.type() == TextEvent::TEXT_INPUT)
        typeText(text->text());
}

void TextField::editByKey(const KeyEvent& e) {
    int before = caret_;
    bool edited = false;
    switch (e.keyCode()) {
        case Keyboard::BACKSPACE:
            if (caret_ > 0) {
                // The start is found before replaceRange, while layout and text still agree.
                int from = deleteStart(caret_);
                replaceRange(from, caret_, "");
                caret_ = from;
                edited = true;
            }
            break;
        case Keyboard::DELETE:
            if (caret_ < length()) {
                replaceRange(caret_, cursorStep(caret_, 1), "");
                edited = true;
            }
            break;
        case Keyboard::LEFT: caret_ = cursorStep(caret_, -1); break;
        case Keyboard::RIGHT: caret_ = cursorStep(caret_, 1); break;
        default:
            // Only a multi-line field takes a line break from the keyboard.
            if ((e.keyCode() == Keyboard::ENTER || e.charCode() == 13) && multiline_) typeText("\n");
            // Returns past the common ending below, since typeText already does its own relayout,
            // blinking and CHANGE.
            return;
    }
    if (edited) {
        typedChange();
    } else if (caret_ != before) {
        ensureCaretVisible();
        restartBlink();
    }
}

// Filters first and applies the limits afterwards, so refused characters use up no room. Input
// that is too long is cut, not rejected, and if nothing is left no CHANGE is sent.
void TextField::typeText(std::string_view typed) {
    std::string clean = utf8::sanitize(typed, multiline_);
    std::u32string chars = utf8::decode(clean);
    // Line breaks bypass the restriction.
    std::erase_if(chars, [this](char32_t c) { return c != '\n' && !accepts(c); });
    if (maxChars_ > 0) {
        int room = maxChars_ - length();
        if (room <= 0) return;
        if (static_cast<int>(chars.size()) > room) chars.resize(room);
    }
    if (maxBytes_ > 0) {
        // Counts from the bytes already present and stops at the first character that does not
        // fit. With 8 bytes present and a limit of 10, "é" (2 bytes) fits and a following "a" does
        // not.
        std::size_t bytes = text_.size(), fit = 0;
        while (fit < chars.size() && (bytes += utf8::encode(std::u32string_view(&chars[fit], 1)).size()) <= maxBytes_) ++fit;
        chars.resize(fit);
    }
    if (chars.empty()) return;
    replaceRange(caret_, caret_, utf8::encode(chars));
    caret_ += static_cast<int>(chars.size());
    typedChange();
}

void TextField::typedChange() {
    // Runs before the event so that CHANGE listeners see the new text, box and caret.
    contentChanged();
    restartBlink();
    Event changed(Event::CHANGE, true);
    dispatchEvent(changed);
}

// Steps over positions inside a cluster: in "e" followed by U+0301, going left from 2 skips 1 and
// lands on 0. Pango has one attribute more than there are characters, so n - 1 is the end. Steps
// past either end are clamped.
int TextField::cursorStep(int from, int direction) const {
    int n = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout(), &n);
    int last = std::min(length(), n - 1);
    int i = from + direction;
    while (i > 0 && i < last && !attrs[i].is_cursor_position) i += direction;
    return std::clamp(i, 0, length());
}

int TextField::deleteStart(int from) const {
    int n = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout(), &n);
    // Backspace after a combining mark takes the mark alone; otherwise the whole cluster.
    if (from < n && attrs[from].backspace_deletes_character) return from - 1;
    return cursorStep(from, -1);
}

void TextField::ensureCaretVisible() {
    double inner = std::max(0.0, boxWidth_ - 2 * GUTTER);
    double tw = textWidth();
    if (wordWrap_ || tw <= inner) {
        scrollX_ = 0;
        return;
    }
    PangoRectangle strong;
    pango_layout_get_cursor_pos(layout(), static_cast<int>(offsets_[caret_]), &strong, nullptr);
    double cx = pixels(strong.x);
    // The extra 1 is the caret's own width. With 96 px visible and the caret at 150, the scroll
    // becomes 55, which puts the caret at the right edge.
    if (cx + 1 - scrollX_ > inner) scrollX_ = cx + 1 - inner;
    if (cx - scrollX_ < 0) scrollX_ = cx;
    // After the text shrinks, the upper limit pulls it back so that no needless gap stays at the
    // right.
    scrollX_ = std::clamp(scrollX_, 0.0, tw + 1 - inner);
}

void TextField::blink() {
    caretOn_ = !caretOn_;
    invalidate();
}

// Cancelling first keeps a single blink task alive. The caret starts in its visible phase, so it
// does not vanish while the user types or moves it.
void TextField::restartBlink() {
    Scheduler::main().cancel(blinkTask_);
    caretOn_ = true;
    blinkTask_ = Scheduler::main().callEvery(CARET_BLINK_MS, Callback(this, &TextField::blink));
    invalidate();
}

void TextField::stopBlink() {
    Scheduler::main().cancel(blinkTask_);
    blinkTask_ = 0;
    if (caretOn_) {
        caretOn_ = false;
        invalidate();
    }
}

// Scans the whole pattern, and the last range containing `c` decides. "A-Z^Q" takes A to Z, then
// excludes Q; "^0-9" starts out accepting, so "a" passes and "5" is refused.
bool TextField::accepts(char32_t c) const {
    if (!restrict_) return true;
    std::u32string r = utf8::decode(*restrict_);
    // Starting with "^" means "everything but"; each "^" flips between allowing and excluding.
    bool accepted = !r.empty() && r[0] == '^';
    bool include = true;
    // Reads one character and moves past it, dropping an escaping backslash; a backslash at the
    // very end stands for itself.
    auto literal = [&](std::size_t& i) {
        if (r[i] == '\\' && i + 1 < r.size()) ++i;
        return r[i++];
    };
    for (std::size_t i = 0; i < r.size();) {
        if (r[i] == '^') {
            include = !include;
            ++i;
            continue;
        }
        char32_t lo = literal(i);
        char32_t hi = lo;
        // A "-" makes a range only if something follows it; in last place it is read as an
        // ordinary character on the next turn.
        if (i + 1 < r.size() && r[i] == '-') {
            ++i;
            hi = literal(i);
        }
        if (c >= lo && c <= hi) accepted = include;
    }
    return accepted;
}

}  // namespace platform
