#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "riddle/Base64.h"
#include "riddle/PackedDrawing.h"

using riddle::Base64;
using riddle::PackedDrawing;

namespace {

// Gives a repeatable byte pattern that soon leaves ASCII: 11, 48, 85, 122, 159, 196, 233, 14, 51
// for n = 9. An n of 0 gives the empty string.
std::string bytesUpTo(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((i * 37 + 11) & 0xFF);
    return s;
}

// compressBound gives the worst-case size for the buffer; compress2 then overwrites size with the
// length really used, and the resize drops the unused tail.
std::string zlibOf(const std::string& s, int level = Z_BEST_COMPRESSION) {
    uLongf size = compressBound(s.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(s.data()), s.size(), level);
    out.resize(size);
    return out;
}

}  // namespace

TEST(Base64, RoundTripsEveryLengthModuloThree) {
    // 0 to 9 meets each remainder modulo three at least three times, the empty input among them.
    for (int n = 0; n <= 9; ++n) {
        const std::string bytes = bytesUpTo(n);
        const std::string text = Base64::encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u) << n;
        EXPECT_EQ(Base64::decode(text), bytes) << n;
    }
    EXPECT_EQ(Base64::encode(""), "");
    EXPECT_EQ(Base64::encode("M"), "TQ==");
    EXPECT_EQ(Base64::encode("Ma"), "TWE=");
    EXPECT_EQ(Base64::encode("Man"), "TWFu");
    // 0xFB 0xFF splits into 62, 63 and 60, so this short input reaches both "+" and "/", which the
    // texts above do not.
    EXPECT_EQ(Base64::encode("\xFB\xFF"), "+/8=");
}

TEST(Base64, DecodesTolerantly) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"TWFu", "Man"},
        {"T W\nF\r\tu", "Man"},          // white space anywhere
        {"TQ", "M"},                      // closing "==" missing
        {"TWE", "Ma"},                    // closing "=" missing
        {"T", ""},                        // a single character gives no byte
        {"", ""},
        {"TQ==TWFu", "M"},                // "=" in the third place ends decoding
        {"TWE=TWFu", "Ma"},               // ... and in the fourth
        {"=T=WFu", "Man"},                // "=" in the first or second place is skipped
        {"T*W#F!u", "Man"},               // other characters are skipped
        {"TWFu\xC3\xA9TWFu", "ManMan"},   // non-ASCII bytes too
        {"QQ", "A"},
        {"Q", ""},
        {"QUI=QUJD", "AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(Base64::decode(c.text), c.bytes) << c.text;
}

TEST(PackedDrawing, PackThenUnpackGivesTheDrawingBack) {
    // The last entry has a colour of 20000 digits, which is no real colour: packing treats a
    // drawing as plain text.
    const std::vector<std::string> drawings = {
        "",
        "0A0,0:1,0",
        "1462744A-10,5:-9,5:-8,6B16711680A3,4:5,6X0A1,1:2,2",
        std::string(20000, '7') + "A1,2",
    };
    for (const auto& d : drawings) {
        const std::string packed = PackedDrawing::pack(d);
        // At the best level the stream starts with 0x78 0xDA, whose first twelve bits are 30 and
        // 13, "eN" in Base64. The default level's 0x78 0x9C would give "eJ".
        EXPECT_EQ(packed.rfind("ZLIB:eN", 0), 0u) << packed.substr(0, 12);
        EXPECT_TRUE(PackedDrawing::isPacked(packed));
        auto back = PackedDrawing::unpack(packed);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, d);
    }
}

// A large drawing is packed in pieces side by side: still one zlib stream
// that any inflater reads whole, with the best level's header and a ratio
// close to the single stream's.
TEST(PackedDrawing, ALargeDrawingPacksIntoOneStream) {
    std::string d;
    for (int s = 0; d.size() < 600000; ++s) {
        if (s) d += s % 500 ? "B" : "X";
        d += std::to_string((s * 7919) % 16777216) + "A";
        for (int p = 0; p < 24; ++p) d += (p ? ":" : "") + std::to_string(-160 + (s * 53 + p * 10) % 320) + "," + std::to_string(-180 + (s * 37 + p * 7) % 360);
    }
    // In pieces whatever the machine's cores: 2 to 8 of them side by side, and one by itself.
    const std::string whole = Base64::decode(PackedDrawing::pack(d, 1).substr(5));
    EXPECT_EQ(whole, zlibOf(d)) << "one piece is the plain best-level stream";
    for (unsigned threads : {2u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        const std::string packed = PackedDrawing::pack(d, threads);
        EXPECT_EQ(packed.rfind("ZLIB:eN", 0), 0u);
        const std::string z = Base64::decode(packed.substr(5));
        EXPECT_NE(z, whole) << "the pieces were deflated apart";
        std::string back(d.size(), '\0');
        uLongf size = back.size();
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &size, reinterpret_cast<const Bytef*>(z.data()), z.size()), Z_OK);
        back.resize(size);
        EXPECT_EQ(back, d);
        EXPECT_LT(z.size(), whole.size() * 1.05);
        EXPECT_EQ(PackedDrawing::unpack(packed), d);
    }
}

TEST(PackedDrawing, ReadersAcceptBothFormsByTheCaseSensitivePrefix) {
    EXPECT_EQ(PackedDrawing::unpack("0A1,1:2,2"), "0A1,1:2,2");
    // "zlib:" in lower case is a plain drawing string, kept as it is.
    EXPECT_EQ(PackedDrawing::unpack("zlib:eNoDAAAAAAE="), "zlib:eNoDAAAAAAE=");
    // Any valid zlib stream is accepted, not only best-compression ones.
    EXPECT_EQ(PackedDrawing::unpack("ZLIB:" + Base64::encode(zlibOf("0A1,2", 1))), "0A1,2");
}

TEST(PackedDrawing, LineBreaksAndSpacesInThePackedTextAreSkipped) {
    const std::string drawing = "0A-12,40:-11,40B102A3,5:4,5:9,8:14,13X16777215A0,0:1,0:4,4";
    const std::string packed = PackedDrawing::pack(drawing);
    std::string spaced;
    for (std::size_t i = 0; i < packed.size(); ++i) {
        spaced += packed[i];
        // Of the multiples of 7, i > 5 rules out only 0; the first break falls after index 7, past
        // the five-character prefix.
        if (i > 5 && i % 7 == 0) spaced += " \n";
    }
    EXPECT_EQ(PackedDrawing::unpack(spaced), drawing);
    // 30 characters leave 25 of Base64, which give 18 bytes: a stream without its end.
    EXPECT_FALSE(PackedDrawing::unpack(packed.substr(0, 30)).has_value());  // cut short
}

TEST(PackedDrawing, DamagedPackedDrawingsFailWithAnError) {
    const std::string good = zlibOf("0A1,1:2,2:3,3");
    std::string badChecksum = good;
    // The last byte belongs to the checksum, so the compressed data still inflates in full and
    // only the final comparison can fail.
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 0x55);
    // One byte over the limit, yet tiny when packed, as it is one letter repeated.
    const std::string bomb = zlibOf(std::string(PackedDrawing::MAX_UNPACKED + 1, 'A'));
    const std::string notUtf8 = zlibOf("0A1,1\xFF\xFE");

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not zlib", "ZLIB:" + Base64::encode("hello world")},
        {"empty", "ZLIB:"},
        {"truncated", "ZLIB:" + Base64::encode(good.substr(0, good.size() / 2))},
        {"bad checksum", "ZLIB:" + Base64::encode(badChecksum)},
        {"over the cap", "ZLIB:" + Base64::encode(bomb)},
        {"not UTF-8", "ZLIB:" + Base64::encode(notUtf8)},
    };
    for (const auto& [name, text] : cases) {
        // Declared inside the loop, so a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(PackedDrawing::unpack(text, &error).has_value()) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}
