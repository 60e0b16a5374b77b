/*
 * Checks text fields in two ways: by reading their metrics, box and formats, and by drawing them
 * onto an in-memory cairo image and searching the pixels by colour. The helper field() builds most
 * of the subjects, Canvas draws one and reports which columns match a colour test, and the fixture
 * resets the shared scheduler around each test. Measured sizes depend on the font, so they are
 * mostly compared with each other or with the box instead of with fixed pixel values.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/Scheduler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/Fonts.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

// The format goes in before the text because setText gives new text the default format of that
// moment.
std::shared_ptr<TextField> field(const std::string& text, double size = 20) {
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat({.size = size});
    tf->setText(text);
    return tf;
}

// The field's own drawing on white, at the field's origin.
struct Canvas {
    // Owned by the canvas and destroyed with it. Copying is deleted because two copies would
    // destroy the same surface twice.
    cairo_surface_t* surface;
    int w, h;
    Canvas(const TextField& tf, int width, int height) : w(width), h(height) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        // An opaque white ground keeps each pixel opaque after blending. ARGB32 stores colours
        // multiplied by alpha, so only then do the stored values equal the visible ones.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        tf.drawContent(cr);
        cairo_destroy(cr);
        // Cairo wants a flush before the pixel memory is read directly.
        cairo_surface_flush(surface);
    }
    ~Canvas() { cairo_surface_destroy(surface); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // 0xRRGGBB of an opaque pixel.
    std::uint32_t at(int x, int y) const {
        // The stride counts bytes, so it is added to the byte pointer before the cast; x then
        // counts whole 32-bit pixels. Neither coordinate is checked, so both must lie inside the
        // image.
        auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // Horizontal extent [first, last] of pixels matching `pick`; first > last when none.
    std::pair<int, int> columns(const std::function<bool(std::uint32_t)>& pick) const {
        // Starting from the far ends makes "nothing found" come out as an inverted range: on a
        // canvas 400 wide it is {400, -1}.
        int first = w, last = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pick(at(x, y))) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }
};

// Any shade off pure white counts, including the faint antialiased edge of a glyph.
bool inked(std::uint32_t c) { return c != 0xFFFFFF; }
// Takes pixels that are mostly covered by red. An edge pixel half red and half white is about
// (255, 128, 128) and fails on green and blue, so pale fringes do not blur where a colour starts
// or ends.
bool reddish(std::uint32_t c) { return ((c >> 16) & 0xFF) > 160 && ((c >> 8) & 0xFF) < 110 && (c & 0xFF) < 110; }
bool bluish(std::uint32_t c) { return ((c >> 16) & 0xFF) < 110 && ((c >> 8) & 0xFF) < 110 && (c & 0xFF) > 160; }

class TextFieldTest : public ::testing::Test {
protected:
    // The scheduler is one object for the whole process, so work left by another test is dropped
    // before this one starts, and its own is dropped afterwards.
    void SetUp() override { Scheduler::main().reset(); }
    void TearDown() override { Scheduler::main().reset(); }
};

}  // namespace

TEST_F(TextFieldTest, DefaultFontComesFromThePackage) {
    // Metrics are only the same everywhere when this very font is used.
    EXPECT_TRUE(Fonts::isInstalled(Fonts::DEFAULT_FAMILY)) << "install fonts-league-spartan (scripts/setup)";
    // Resolving to its own name shows that no substitute family is used.
    EXPECT_EQ(Fonts::resolvedFamily(Fonts::DEFAULT_FAMILY), Fonts::DEFAULT_FAMILY);
    EXPECT_EQ(*TextField().defaultTextFormat().font, Fonts::DEFAULT_FAMILY);
}

TEST_F(TextFieldTest, LongerTextMeasuresWider) {
    const char* texts[] = {"", "W", "WA", "WAV", "WAVE", "WAVE WAVE"};
    // Starts below zero so that the empty text, which is 0 wide, passes the same strict comparison
    // as the rest. Pairs such as WA and AV are often kerned closer, yet an added letter must still
    // add more than the kerning takes away.
    double previous = -1;
    for (const char* t : texts) {
        double w = field(t)->textWidth();
        EXPECT_GT(w, previous) << t;
        previous = w;
    }
    EXPECT_EQ(field("")->textWidth(), 0);
    EXPECT_GT(field("")->textHeight(), 0);  // an empty line still has a height (caret)
}

TEST_F(TextFieldTest, MeasurementDoesNotDependOnScaleOrDevice) {
    auto a = field("Hello, drawing world", 12);
    auto b = field("Hello, drawing world", 12);
    b->setScale(3.7);
    b->setRotation(30);
    EXPECT_EQ(a->textWidth(), b->textWidth());
    EXPECT_EQ(a->textHeight(), b->textHeight());
    // Drawing at another scale does not change the layout.
    double before = b->textWidth();
    {
        // Only the constructor matters here: it draws the field, and the block frees the image
        // before the width is read again.
        Canvas c(*b, 50, 50);
    }
    EXPECT_EQ(b->textWidth(), before);
    // Without hinting, width grows in proportion to size.
    double small = field("Hello, drawing world", 12)->textWidth();
    double big = field("Hello, drawing world", 36)->textWidth();
    // 36 is three times 12. Hinted advances would be rounded to whole pixels at each size and
    // drift away from that ratio.
    EXPECT_NEAR(big / small, 3.0, 0.01);
}

// The font draws the accents of capitals above its ascent: the field lets
// them rise past its top instead of cutting them to a speck ("CRÉER").
TEST_F(TextFieldTest, AccentedCapitalsAreNotCutAtTheTop) {
    // Moves the field's top edge down to row 20 of the image. Rows 0 to 19 then show what rises
    // above the field; drawn at the origin, that ink would fall outside the image and could not be
    // counted.
    const int lift = 20;
    auto inkAbove = [&](const std::string& text) {
        auto tf = std::make_shared<TextField>();
        tf->setDefaultTextFormat({.size = 36, .bold = true});
        tf->setBoxSize(120, 50);
        tf->setText(text);
        // 80 rows hold the 20 of the lift and the 50 of the box.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 80);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_translate(cr, 0, lift);
        tf->drawContent(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        int n = 0;
        for (int y = 0; y < lift; ++y) {
            auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
            for (int x = 0; x < 120; ++x) n += inked(reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF);
        }
        cairo_surface_destroy(surface);
        return n;
    };
    // More than 10 pixels asks for a real piece of the accent, where a clipped one would leave
    // only a few.
    EXPECT_GT(inkAbove("\u00C9"), 10) << "most of the accent of \u00C9 shows";
    EXPECT_GT(inkAbove("CR\u00C9ER"), 10);
    EXPECT_EQ(inkAbove("CREER"), 0) << "plain capitals stay inside the box";
}

TEST_F(TextFieldTest, BoldUsesTheHeavierFace) {
    auto regular = field("Sketch", 30);
    auto bold = std::make_shared<TextField>();
    bold->setDefaultTextFormat({.size = 30, .bold = true});
    bold->setText("Sketch");
    // Text and size are equal, so the difference in width comes from the weight alone.
    EXPECT_GT(bold->textWidth(), regular->textWidth());
}

TEST_F(TextFieldTest, WordWrapBreaksLinesAtTheBoxWidth) {
    const std::string text = "one two three four five six seven eight";
    auto unwrapped = field(text);
    unwrapped->setBoxSize(120, 200);
    EXPECT_EQ(unwrapped->numLines(), 1);
    // Without wrapping the text keeps its full length and simply runs past the box.
    EXPECT_GT(unwrapped->textWidth(), 116);

    int previousLines = 1;
    // The widths go down, so the line count may stay or rise but never fall.
    for (double w : {400.0, 200.0, 120.0, 60.0}) {
        auto tf = field(text);
        tf->setWordWrap(true);
        tf->setBoxSize(w, 200);
        EXPECT_GE(tf->numLines(), previousLines) << w;
        // Lines must fit between the gutters, not just inside the box; the 0.01 leaves room for
        // rounding.
        EXPECT_LE(tf->textWidth(), w - 2 * TextField::GUTTER + 0.01) << w;
        previousLines = tf->numLines();
    }
    EXPECT_GT(previousLines, 3);

    // Narrowing an existing field re-wraps it.
    auto tf = field(text);
    tf->setWordWrap(true);
    tf->setBoxSize(1000, 100);
    EXPECT_EQ(tf->numLines(), 1);
    double oneLine = tf->textHeight();
    // Uses setWidth where the loop above used setBoxSize, so both ways of sizing are seen to lay
    // the text out again.
    tf->setWidth(100);
    EXPECT_GT(tf->numLines(), 1);
    EXPECT_GT(tf->textHeight(), oneLine);
}

TEST_F(TextFieldTest, LineBreaksShowAndWordsLongerThanTheBoxStillBreak) {
    // A CR LF pair counts as one break and a lone CR as another, giving three lines and not four.
    // Multiline is never switched on here, and the breaks show all the same.
    auto tf = field("first\r\nsecond\rthird");
    EXPECT_EQ(tf->text(), "first\nsecond\nthird");
    EXPECT_EQ(tf->numLines(), 3);

    // With no space to break at, the word itself has to be split.
    auto longWord = field("Supercalifragilistic");
    longWord->setWordWrap(true);
    longWord->setBoxSize(60, 100);
    EXPECT_GT(longWord->numLines(), 1);
}

TEST_F(TextFieldTest, AutoSizeFollowsTheText) {
    struct Case {
        TextFieldAutoSize mode;
        double anchor;  // 0: left edge kept, 0.5: centre, 1: right edge
    } cases[] = {{TextFieldAutoSize::Left, 0}, {TextFieldAutoSize::Center, 0.5}, {TextFieldAutoSize::Right, 1}};
    for (auto c : cases) {
        auto parent = std::make_shared<Sprite>();
        auto tf = field("short");
        parent->addChild(tf);
        tf->setPosition(100, 50);
        tf->setBoxSize(300, 80);
        // The point that must stay put while the box changes size. For a box 300 wide at x 100 it
        // is 100, 250 or 400. If the text needed a box 60 wide, a centred field would move to x
        // 220 and a right-anchored one to 340.
        double anchorX = 100 + 300 * c.anchor;
        tf->setAutoSize(c.mode);
        EXPECT_DOUBLE_EQ(tf->boxWidth(), tf->textWidth() + 2 * TextField::GUTTER);
        EXPECT_DOUBLE_EQ(tf->boxHeight(), tf->textHeight() + 2 * TextField::GUTTER);
        EXPECT_NEAR(tf->x() + tf->boxWidth() * c.anchor, anchorX, 1e-9);

        double before = tf->boxWidth();
        // A second change shows that the box grows about the same anchor, and not from the left
        // edge that the first fit produced.
        tf->setText("a much longer line of text");
        EXPECT_GT(tf->boxWidth(), before);
        EXPECT_DOUBLE_EQ(tf->boxWidth(), tf->textWidth() + 2 * TextField::GUTTER);
        EXPECT_NEAR(tf->x() + tf->boxWidth() * c.anchor, anchorX, 1e-9);
        EXPECT_DOUBLE_EQ(tf->width(), tf->boxWidth());
        // The anchor works sideways only: in all three modes the top edge stays where it was.
        EXPECT_DOUBLE_EQ(tf->y(), 50);

        // While the box follows the text, sizing it does nothing.
        tf->setWidth(500);
        EXPECT_DOUBLE_EQ(tf->boxWidth(), tf->textWidth() + 2 * TextField::GUTTER);
    }

    // With word wrap only the height follows.
    auto wrapped = field("one two three four five six seven");
    wrapped->setWordWrap(true);
    // The height of 10 is far too small on purpose; it is replaced by the height of the wrapped
    // lines, while the width of 80 stays as the wrapping limit.
    wrapped->setBoxSize(80, 10);
    wrapped->setAutoSize(TextFieldAutoSize::Left);
    EXPECT_DOUBLE_EQ(wrapped->boxWidth(), 80);
    EXPECT_DOUBLE_EQ(wrapped->boxHeight(), wrapped->textHeight() + 2 * TextField::GUTTER);
    EXPECT_GT(wrapped->numLines(), 1);
}

TEST_F(TextFieldTest, WidthAndHeightSizeTheBoxNotTheScale) {
    auto parent = std::make_shared<Sprite>();
    auto tf = field("box");
    parent->addChild(tf);
    tf->setWidth(240);
    tf->setHeight(40);
    // A plain display object would be stretched to the asked width; here the scale stays 1 and the
    // box takes the change.
    EXPECT_EQ(tf->scaleX(), 1);
    EXPECT_EQ(tf->boxWidth(), 240);
    EXPECT_EQ(tf->ownContentBounds(), (Rect{0, 0, 240, 40}));
    EXPECT_EQ(tf->width(), 240);

    tf->setScaleX(2);
    // 300 in the parent divided by the scale of 2 gives the 150.
    tf->setWidth(300);  // in the parent's units: the box becomes 150 wide
    EXPECT_EQ(tf->scaleX(), 2);
    EXPECT_EQ(tf->boxWidth(), 150);
    EXPECT_EQ(tf->width(), 300);

    // Also through the base class.
    DisplayObject& base = *tf;
    // Called through a base reference, so code that knows only DisplayObject must also reach the
    // field's own sizing.
    base.setHeight(90);
    EXPECT_EQ(tf->boxHeight(), 90);
    EXPECT_EQ(tf->scaleY(), 1);

    // Unusable sizes leave a usable box.
    const double bad[] = {std::nan(""), -50, std::numeric_limits<double>::infinity(), 1e300};
    for (double v : bad) {
        tf->setBoxSize(v, v);
        EXPECT_TRUE(std::isfinite(tf->boxWidth()) && tf->boxWidth() >= 0) << v;
        EXPECT_TRUE(std::isfinite(tf->boxHeight()) && tf->boxHeight() >= 0) << v;
        EXPECT_TRUE(std::isfinite(tf->textWidth()));
    }
}

TEST_F(TextFieldTest, MarkupCharactersAreShownLiterally) {
    const char* texts[] = {"<b>x</b>", "a &amp; b", "<span foreground=\"red\">x</span>", "<<<&&&>>>", "x < y & z"};
    for (const char* t : texts) {
        auto tf = field(t);
        EXPECT_EQ(tf->text(), t);
        // The texts are plain ASCII, so bytes and characters agree and the byte size can serve as
        // the expected length.
        EXPECT_EQ(tf->length(), static_cast<int>(std::string(t).size()));
        EXPECT_EQ(tf->numLines(), 1);
        // Every character is laid out: as wide as the same count of visible characters.
        EXPECT_GT(tf->textWidth(), field("x")->textWidth() * 3) << t;
    }
    // The tags are not applied: nothing turns red.
    auto tf = field("<span foreground=\"red\">MMM</span>", 30);
    tf->setBoxSize(700, 60);
    Canvas c(*tf, 700, 60);
    auto red = c.columns(reddish);
    // An inverted range means that no reddish column was found.
    EXPECT_GT(red.first, red.second);
}

TEST_F(TextFieldTest, OutsideTextIsMadeSafe) {
    using namespace std::string_literals;
    // The s suffix covers the joined literal and keeps the zero byte inside it. The split after
    // \xFE stops the escape from taking the "d" as another hex digit.
    auto tf = field("ok\xFF\xFE" "done\0hidden\x01"s);
    // Each of the two invalid bytes becomes a replacement character, U+FFFD, which is three bytes
    // in UTF-8. The zero byte and \x01 are removed, and the text after the zero byte survives.
    EXPECT_EQ(tf->text(), "ok\xEF\xBF\xBD\xEF\xBF\xBD" "donehidden");
    // Counted in characters: 2 for "ok", 2 replacements and 10 for "donehidden". In bytes it would
    // be 18.
    EXPECT_EQ(tf->length(), 14);
    EXPECT_GT(tf->textWidth(), 0);
}

TEST_F(TextFieldTest, DefaultFormatIsKeptWhenTextIsSet) {
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat({.size = 24, .color = 0x30445C});
    tf->setText("first");
    // Formats the characters present now and leaves the default alone, so the next setText goes
    // back to the default colour and weight.
    tf->setTextFormat({.color = 0xFF0000, .bold = true});
    EXPECT_EQ(*tf->getTextFormat().color, 0xFF0000u);

    tf->setText("second");
    TextFormat f = tf->getTextFormat();
    EXPECT_EQ(*f.color, 0x30445Cu);
    EXPECT_EQ(*f.size, 24);
    EXPECT_FALSE(*f.bold);
    EXPECT_EQ(*f.font, Fonts::DEFAULT_FAMILY);

    // A partial default format changes only what it sets.
    tf->setDefaultTextFormat({.italic = true});
    EXPECT_EQ(*tf->defaultTextFormat().size, 24);
    EXPECT_TRUE(*tf->defaultTextFormat().italic);
    // Appended text takes the default format, the rest keeps its own.
    tf->setTextFormat({.color = 0x00FF00});
    // "second" fills indexes 0 to 5, so the added mark is index 6. It gets the default's colour
    // and the italic set just above, not the green of its neighbours.
    tf->appendText("!");
    EXPECT_EQ(*tf->getTextFormat(0, 6).color, 0x00FF00u);
    EXPECT_EQ(*tf->getTextFormat(6).color, 0x30445Cu);
    EXPECT_TRUE(*tf->getTextFormat(6).italic);
}

TEST_F(TextFieldTest, RangeFormatsChangeOnlyTheirCharacters) {
    // The end is exclusive. Begin -1 means the whole text, and a begin with end -1 means one
    // character. An end past the text is cut back, so 3 to 100 changes "d" and "e". Reversed,
    // empty and out-of-range spans change nothing.
    struct Case {
        int begin, end;
        const char* changed;  // one flag per character of "abcde"
    } cases[] = {
        {-1, -1, "11111"}, {1, -1, "01000"}, {1, 3, "01100"}, {3, 100, "00011"},
        {3, 1, "00000"},   {5, 6, "00000"},  {9, 12, "00000"}, {0, 0, "00000"},
    };
    for (auto c : cases) {
        auto tf = field("abcde");
        tf->setTextFormat({.color = 0xFF0000}, c.begin, c.end);
        for (int i = 0; i < 5; ++i) {
            bool changed = c.changed[i] == '1';
            TextFormat f = tf->getTextFormat(i, i + 1);
            EXPECT_EQ(*f.color, changed ? 0xFF0000u : 0u) << c.begin << ".." << c.end << " char " << i;
            EXPECT_EQ(*f.size, 20) << "only the colour changes";
        }
    }
    // What a mixed range shares stays set; what differs is unset.
    auto tf = field("abcde");
    // Two characters are red and three keep the default, so no single colour describes them all,
    // while the size of 20 does.
    tf->setTextFormat({.color = 0xFF0000}, 0, 2);
    TextFormat mixed = tf->getTextFormat();
    EXPECT_FALSE(mixed.color.has_value());
    EXPECT_EQ(*mixed.size, 20);
}

TEST_F(TextFieldTest, RecolouringOverAndOverKeepsEveryRangeRight) {
    // Like a colour tween on part of a label: many formats come and go.
    auto tf = field("abcdef");
    // Starts at 4 so that character 3 stays untouched between this range and the ones recoloured
    // below.
    tf->setTextFormat({.color = 0x0000FF, .bold = true}, 4, 6);
    // The last round has c at 200, which leaves 200 on the first two characters and 400 on the
    // third. If old formats piled up or ranges slipped, the colour of character 3 or the bold of
    // the last two would show it.
    for (std::uint32_t c = 1; c <= 200; ++c) {
        tf->setTextFormat({.color = c}, 0, 2);
        tf->setTextFormat({.color = c * 2}, 2, 3);
    }
    EXPECT_EQ(*tf->getTextFormat(0, 2).color, 200u);
    EXPECT_EQ(*tf->getTextFormat(2).color, 400u);
    EXPECT_EQ(*tf->getTextFormat(3).color, 0u);
    EXPECT_EQ(*tf->getTextFormat(4, 6).color, 0x0000FFu);
    EXPECT_TRUE(*tf->getTextFormat(4, 6).bold);
    EXPECT_FALSE(*tf->getTextFormat(0, 4).bold);
}

TEST_F(TextFieldTest, PerRangeColourIsDrawn) {
    auto tf = field("MMMMMM", 40);
    tf->setBoxSize(400, 60);
    tf->setTextFormat({.color = 0xFF0000}, 0, 3);
    tf->setTextFormat({.color = 0x0000FF}, 3, 6);
    Canvas c(*tf, 400, 60);
    auto red = c.columns(reddish);
    auto blue = c.columns(bluish);
    // Both colours must be present before their order is compared. With no red at all its last
    // column would be -1, and the comparison with blue would pass for nothing.
    ASSERT_LE(red.first, red.second);
    ASSERT_LE(blue.first, blue.second);
    // The ranges meet at character 3, so all red ink has to end before the first blue column.
    EXPECT_LT(red.second, blue.first);
    EXPECT_GE(red.first, static_cast<int>(TextField::GUTTER));
}

TEST_F(TextFieldTest, PerCharacterColourCycle) {
    // One colour per character, the run going on across spaces.
    const std::uint32_t colours[] = {0x1651D8, 0x009900, 0xEE0000};
    auto tf = field("PLAY IT");
    for (int i = 0; i < tf->length(); ++i) tf->setTextFormat({.color = colours[i % 3]}, i, i + 1);
    for (int i = 0; i < tf->length(); ++i) EXPECT_EQ(*tf->getTextFormat(i).color, colours[i % 3]) << i;
    EXPECT_EQ(*tf->getTextFormat(4).size, 20);
}

TEST_F(TextFieldTest, AlignmentPlacesTheLineInTheBox) {
    struct Case {
        TextAlign align;
        // The tolerance is 0.05 of a box 400 wide, or 20 pixels: the middle of the ink may lie at
        // 0 to 40 for left, 180 to 220 for centre and 360 to 400 for right.
        double centre;  // expected middle of the ink, as a share of the box
    } cases[] = {{TextAlign::Left, 0.05}, {TextAlign::Center, 0.5}, {TextAlign::Right, 0.95}};
    for (auto c : cases) {
        // Wrapping gives the layout a line width to align in, and without it the field has to
        // place the line itself; both must end up in the same spot.
        for (bool wrap : {false, true}) {
            auto tf = std::make_shared<TextField>();
            tf->setDefaultTextFormat({.size = 20, .align = c.align});
            tf->setText("II");
            tf->setWordWrap(wrap);
            tf->setBoxSize(400, 40);
            Canvas canvas(*tf, 400, 40);
            auto ink = canvas.columns(inked);
            ASSERT_LE(ink.first, ink.second);
            double middle = (ink.first + ink.second) / 2.0 / 400;
            EXPECT_NEAR(middle, c.centre, 0.05) << int(c.align) << " wrap " << wrap;
        }
    }
    // Centred lines are centred one by one.
    auto tf = std::make_shared<TextField>();
    tf->setDefaultTextFormat({.size = 20, .align = TextAlign::Center});
    // Two lines of very different length: if they were centred as one block, the short one would
    // start at the left end of the long one, far from the middle of the box.
    tf->setText("I\nIIIIIIIIIIII");
    tf->setBoxSize(400, 80);
    Canvas canvas(*tf, 400, 80);
    // These hold the leftmost and rightmost inked column, not rows. Only the upper 20 rows are
    // searched, to catch the short first line.
    int top = 400, bottom = -1;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 20; ++y)
            if (inked(canvas.at(x, y))) {
                top = std::min(top, x);
                bottom = std::max(bottom, x);
            }
    EXPECT_NEAR((top + bottom) / 2.0, 200, 8);
}

TEST_F(TextFieldTest, TextOutsideTheBoxIsCutOff) {
    auto tf = field("WWWWWWWWWWWWWWWWWWWW", 30);
    tf->setBoxSize(80, 40);
    tf->setBackground(true);
    // A white background does not count as ink, so what the canvas finds is glyphs alone.
    tf->setBackgroundColor(0xFFFFFF);
    // The canvas is much wider than the box, so that ink running past column 79 would have
    // somewhere to show.
    Canvas c(*tf, 400, 80);
    auto ink = c.columns(inked);
    EXPECT_LT(ink.second, 80);
}

TEST_F(TextFieldTest, BrokenFormatsStillLayOut) {
    const TextFormat formats[] = {
        {.size = std::nan("")},
        {.size = -4},
        {.size = 1e12},
        {.font = std::string()},
        {.font = std::string("No Such Family 123")},
        {.leading = std::numeric_limits<double>::infinity(), .letterSpacing = -1e9},
        {.align = static_cast<TextAlign>(77)},
    };
    for (const auto& f : formats) {
        auto tf = std::make_shared<TextField>();
        tf->setDefaultTextFormat(f);
        tf->setText("Draw it\nguess it");
        // Applies the same broken format to a few characters as well, since a range takes another
        // way in than the default does.
        tf->setTextFormat(f, 2, 4);
        EXPECT_TRUE(std::isfinite(tf->textWidth()));
        EXPECT_TRUE(std::isfinite(tf->textHeight()));
        // The stored size must lie between 1 and 1000. NaN fails both comparisons, so a NaN that
        // was merely kept would be caught too.
        EXPECT_LE(*tf->defaultTextFormat().size, 1000);
        EXPECT_GE(*tf->defaultTextFormat().size, 1);
        tf->setAutoSize(TextFieldAutoSize::Center);
        EXPECT_GE(tf->boxWidth(), 0);
        EXPECT_GE(tf->boxHeight(), 0);
        // Centred auto sizing moves x by the measured width, so a bad measurement would spread
        // into the position.
        EXPECT_TRUE(std::isfinite(tf->x()));
        // Nothing is read from it; drawing has to come through with the broken format.
        Canvas c(*tf, 100, 100);
    }
}

TEST_F(TextFieldTest, EveryVisibleChangeInvalidates) {
    auto parent = std::make_shared<Sprite>();
    auto tf = field("hello");
    parent->addChild(tf);
    struct Change {
        const char* name;
        std::function<void()> apply;
    } changes[] = {
        {"text", [&] { tf->setText("world"); }},
        {"same text again", [&] { tf->setText("world"); }},
        {"append", [&] { tf->appendText("!"); }},
        {"range format", [&] { tf->setTextFormat({.color = 0xFF0000}, 0, 1); }},
        {"box", [&] { tf->setBoxSize(150, 30); }},
        {"word wrap", [&] { tf->setWordWrap(true); }},
        {"multiline", [&] { tf->setMultiline(true); }},
        {"auto size", [&] { tf->setAutoSize(TextFieldAutoSize::Left); }},
        {"background", [&] { tf->setBackground(true); }},
        {"border", [&] { tf->setBorder(true); }},
        {"type", [&] { tf->setType(TextFieldType::Input); }},
    };
    for (auto& c : changes) {
        // Read from the parent, so the change has to travel up from the field and not just mark
        // the field itself.
        auto before = parent->revision();
        c.apply();
        EXPECT_NE(parent->revision(), before) << c.name;
    }
    // The default format shows only through new text, or in an empty field.
    tf->setText("");
    auto before = tf->revision();
    tf->setDefaultTextFormat({.size = 30});
    EXPECT_NE(tf->revision(), before);
}
