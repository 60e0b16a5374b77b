/*
 * Tests the AMF reader and writer against bytes written out by hand and against each other. The
 * helpers build an envelope around a body, so a test can give just the bytes of one value and
 * compare the JSON that comes out. Requests are checked byte for byte; replies are checked for
 * values, references, limits, cut and malformed input, where the one error allowed out is
 * AmfError. The round trips at the end join both sides and show that the writer's references agree
 * with the tables the reader builds.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/net/amf/Amf3Writer.h"
#include "platform/net/amf/AmfError.h"
#include "platform/net/amf/AmfPacket.h"

using namespace platform::amf;
using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

namespace {

// "0A 00000001 11" -> bytes; spaces are ignored.
Bytes hex(std::string_view text) {
    Bytes out;
    // Holds the first digit of a pair, or -1 when none is waiting. For "0A" it takes 0, then 10
    // completes the byte 0 * 16 + 10. A last digit without a partner is dropped, so the texts need
    // an even number of digits.
    int high = -1;
    for (char c : text) {
        int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives the characters with no length in front, for places where the length is written by hand or
// in another width.
Bytes raw(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The high byte comes first, as AMF wants it: 300 becomes 01 2C.
Bytes u16(std::size_t v) { return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}; }
Bytes u32(std::size_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}
// An AMF0 string with its 16-bit length: "id" becomes 00 02 69 64. The same form serves for member
// names and for the targets in the envelope.
Bytes shortString(std::string_view s) { return u16(s.size()) + raw(s); }

// A packet of one message with the given body bytes.
Bytes packet(std::uint16_t version, std::string_view target, std::string_view response, const Bytes& body,
             const Bytes& headers = u16(0)) {
    // The body length is worked out here, so packets with a wrong or unknown length are put
    // together by hand in their tests. The headers argument has to bring its own count, which is
    // why its default is a 16-bit zero and not nothing.
    return u16(version) + headers + u16(1) + shortString(target) + shortString(response) + u32(body.size()) + body;
}

json decodeBody(const Bytes& body, const AmfLimits& limits = {}) {
    auto p = decodePacket(packet(3, "/1/onResult", "null", body), limits);
    return p.messages.at(0).body;
}

// The leading 0x11 is the AMF0 marker that switches to AMF3 for the value after it, so callers
// pass AMF3 bytes alone.
json amf3(const Bytes& value) { return decodeBody(hex("11") + value); }

// Encodes one call and cuts the envelope off, leaving the argument list. For the method "M" the
// part cut off is 2 + 2 + 2 + 2 + 1 + 2 + 2 + 4 = 17 bytes; the second to last 2 is the length of
// the response "/1", so changing that text would shift the cut.
Bytes requestBody(const std::string& method, const json& args) {
    AmfPacket p;
    p.messages.push_back({method, "/1", args});
    auto bytes = encodeRequest(p);
    // version, 0 headers, 1 message, target, response, length: the body follows.
    std::size_t head = 2 + 2 + 2 + 2 + method.size() + 2 + 2 + 4;
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(head), bytes.end());
}

}  // namespace

TEST(AmfRequest, GoldenBytes) {
    // The arguments form an AMF0 strict array, marker 0A with a 32-bit count, and each one
    // switches to AMF3 by itself. In E8 0C the first byte gives 104 once its top bit is taken off,
    // and 104 * 128 + 12 = 13324.
    EXPECT_EQ(requestBody("Main/solved_tolvo", json::array({13324})), hex("0A 00000001 11 04 E8 0C"));
    EXPECT_EQ(requestBody("Main/get_tolvos", json::array({"en", 1, "n", 0, json::array({13324}), json::array(), json::array()})),
              hex("0A 00000007 11 06 05 656E 11 04 01 11 06 03 6E 11 04 00 11 09 03 01 04 E8 0C 11 09 01 01 11 09 01 01"));
    EXPECT_EQ(requestBody("Main/init", json::array()), hex("0A 00000000"));

    AmfPacket p;
    p.messages.push_back({"Main/solved_tolvo", "/7", json::array({13324})});
    // The stated length of 9 covers the array marker, four count bytes, the switch to AMF3, the
    // integer marker and two bytes of value.
    EXPECT_EQ(encodeRequest(p), hex("0003 0000 0001") + shortString("Main/solved_tolvo") + shortString("/7") +
                                    hex("00000009 0A 00000001 11 04 E8 0C"));
}

// AMF3 integers have 29 bits with sign, so they run from -(1 << 28) to (1 << 28) - 1, and numbers
// outside go out as doubles. The rows sit on both sides of each change in length: three bytes
// carry 7 bits each and a fourth carries 8, so 127, 16383 and 2097151 are the last to fit in one,
// two and three bytes.
TEST(AmfRequest, IntegerEdges) {
    struct Case {
        json value;
        const char* bytes;
    } cases[] = {
        {0, "04 00"},
        {127, "04 7F"},
        {128, "04 81 00"},
        {16383, "04 FF 7F"},
        {16384, "04 81 80 00"},
        {2097151, "04 FF FF 7F"},
        {2097152, "04 80 C0 80 00"},
        {(1 << 28) - 1, "04 BF FF FF FF"},
        {-1, "04 FF FF FF FF"},
        {-(1 << 28), "04 C0 80 80 00"},
        {1 << 28, "05 41B0000000000000"},
        {-(1 << 28) - 1, "05 C1B0000001000000"},
        {json(4294967296ull), "05 41F0000000000000"},
        {1.5, "05 3FF8000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(requestBody("M", json::array({c.value})), hex("0A 00000001 11") + hex(c.bytes));
        // The reader gives the same number back, sign included.
        EXPECT_EQ(amf3(hex(c.bytes)), c.value);
    }
}

// Strings, objects and traits have separate tables, and a low bit of 0 means a reference. In the
// sealed object row the outer array is object 0 and the first record object 1. Its 13 announces
// inline traits with one member, the next record's 01 takes traits 0 again, and the last 02 refers
// to object 1. The empty string never gets a place in the string table.
TEST(AmfReply, Amf3Values) {
    struct Case {
        const char* name;
        const char* bytes;
        json expected;
    } cases[] = {
        {"undefined and null", "09 05 01 00 01", json::array({nullptr, nullptr})},
        {"booleans", "09 05 01 02 03", json::array({false, true})},
        {"whole double is an integer", "05 40CA060000000000", 13324},
        {"fraction stays", "05 3FF8000000000000", 1.5},
        {"infinity reads as null", "05 7FF0000000000000", nullptr},
        {"string references", "09 09 01 06 07 616263 06 00 06 01 06 01", json::array({"abc", "abc", "", ""})},
        {"associative and dense parts", "09 03 03 6B 04 05 01 04 07", json({{"k", 5}, {"0", 7}})},
        {"sealed object, traits reference, object reference",
         "09 07 01  0A 13 01 05 6964 04 01  0A 01 04 02  0A 02",
         json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 1}}})},
        {"dynamic object", "0A 0B 01 03 61 04 01 03 62 06 03 78 01", json({{"a", 1}, {"b", "x"}})},
        {"typed object, sealed and dynamic",
         "0A 1B 07 466F6F 03 61 04 01 03 62 04 02 01", json({{"a", 1}, {"b", 2}})},
        {"string reference used as a member name", "09 05 01 06 05 6964 0A 0B 01 00 04 09 01",
         json::array({"id", {{"id", 9}}})},
        {"date, xml, xml document and byte array keep the framing",
         "09 0B 01  08 01 42 70 00 00 00 00 00 00  0B 09 3C612F3E  07 09 3C622F3E  0C 05 0102  04 05",
         json::array({1099511627776LL, "<a/>", "<b/>", json::binary({1, 2}), 5})},
        {"references to dates and strings in the same table", "09 07 01 08 01 0000000000000000 08 02 06 03 78",
         json::array({0, 0, "x"})},
        // The referred object holds its own traits, member name, array and string; reading it
        // again adds none of them to the tables, so the later references still find theirs.
        {"a referred value brings what it defined along",
         "09 0B 01  0A 13 01 05 6964 09 03 01 06 07 616263  09 05 01 06 02 06 00  0A 02  0A 01 04 07  09 06",
         json::array({{{"id", json::array({"abc"})}}, json::array({"abc", "id"}), {{"id", json::array({"abc"})}},
                      {{"id", 7}}, json::array({"abc", "id"})})},
        {"a reference under another type's marker", "09 05 01 0A 0B 01 03 61 04 01 01 09 02",
         json::array({{{"a", 1}}, {{"a", 1}}})},
        {"integer vector", "0D 05 00 00000001 FFFFFFFF", json::array({1, -1})},
        {"object vector", "10 05 00 01 04 01 06 03 7A", json::array({1, "z"})},
        {"dictionary", "11 05 00 06 03 6B 04 01 04 02 06 03 76", json({{"k", 1}, {"2", "v"}})},
        {"array collection wraps one value", "0A 07 43 666C65782E6D6573736167696E672E696F2E4172726179436F6C6C656374696F6E 09 03 01 04 03",
         json::array({3})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(amf3(hex(c.bytes)), c.expected);
    }
    // JSON compares 13324 and 13324.0 as equal, so the written text is what shows that the whole
    // double became an integer.
    EXPECT_EQ(amf3(hex("05 40CA060000000000")).dump(), "13324");
}

TEST(AmfReply, Amf0OnlyReply) {
    // {errorcode: 0, data: [typed {id: 13324, solution: long "Sun"}, reference to it], when: date, x: ECMA {a: true}, u: undefined, n: null, xml}
    Bytes record = hex("10") + shortString("Riddle") + shortString("id") + hex("00 40CA060000000000") +
                   shortString("solution") + hex("0C") + u32(3) + raw("Sun") + hex("0000 09");
    // The reference 07 0002 counts containers in the order in which they open: the outer object is
    // 0, the array in "data" is 1 and the record is 2. The array therefore holds the same record
    // twice.
    Bytes body = hex("03") + shortString("errorcode") + hex("00 0000000000000000") + shortString("data") + hex("0A") + u32(2) +
                 record + hex("07 0002") + shortString("when") + hex("0B 0000000000000000 0000") + shortString("x") +
                 hex("08") + u32(1) + shortString("a") + hex("01 01") + hex("0000 09") + shortString("u") + hex("06") +
                 shortString("n") + hex("05") + shortString("doc") + hex("0F") + u32(4) + raw("<a/>") + hex("0000 09");
    auto p = decodePacket(packet(0, "/1/onResult", "null", body));
    EXPECT_EQ(p.version, 0);
    // The class name "Riddle" leaves no trace in the JSON; just the members come through.
    json rec = {{"id", 13324}, {"solution", "Sun"}};
    EXPECT_EQ(p.messages.at(0).body, json({{"errorcode", 0},
                                           {"data", json::array({rec, rec})},
                                           {"when", 0},
                                           {"x", {{"a", true}}},
                                           {"u", nullptr},
                                           {"n", nullptr},
                                           {"doc", "<a/>"}}));
}

TEST(AmfReply, HeadersAreReadAndUnknownLengthAllowed) {
    Bytes headers = u16(2) + shortString("AppendToGatewayUrl") + hex("00") + u32(0xFFFFFFFF) + hex("02") + shortString("?s=1") +
                    shortString("Credentials") + hex("01") + u32(2) + hex("05 06");  // stated length covers padding
    auto body = hex("11 04 2A");
    // Here the length 0xFFFFFFFF stands for "not known", so the reader has to find the end of the
    // body from the value itself.
    Bytes bytes = u16(3) + headers + u16(1) + shortString("/3/onResult") + shortString("null") + u32(0xFFFFFFFF) + body;
    auto p = decodePacket(bytes);
    ASSERT_EQ(p.headers.size(), 2u);
    EXPECT_EQ(p.headers[0].value, "?s=1");
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].target, "/3/onResult");
    EXPECT_EQ(p.messages[0].body, 42);
}

// Each row breaks one rule, and all of them must end in AmfError and no other exception. Back
// references are counted from the tables as they stand: in "11 06 04" the 04 asks for string 2
// while the table is still empty. An object that refers to itself is refused because it is not
// finished when the reference is met, and JSON could not hold the circle.
TEST(AmfReply, HostileBytesFailCleanly) {
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"version 1", packet(1, "/1/onResult", "null", hex("05"))},
        {"unknown AMF3 type", packet(3, "/1/onResult", "null", hex("11 12"))},
        {"string reference out of range", packet(3, "/1/onResult", "null", hex("11 06 04"))},
        {"traits reference out of range", packet(3, "/1/onResult", "null", hex("11 0A 05"))},
        {"object reference out of range", packet(3, "/1/onResult", "null", hex("11 0A 08"))},
        {"AMF3 object refers to itself", packet(3, "/1/onResult", "null", hex("11 0A 0B 01 05 6D65 0A 00 01"))},
        {"AMF3 array refers to itself", packet(3, "/1/onResult", "null", hex("11 09 03 01 09 00"))},
        {"AMF0 object refers to itself", packet(3, "/1/onResult", "null", hex("03") + shortString("me") + hex("07 0000 0000 09"))},
        {"dictionary keyed by a container", packet(3, "/1/onResult", "null", hex("11 11 03 00 09 01 01 04 01"))},
        {"unknown externalizable class", packet(3, "/1/onResult", "null", hex("11 0A 07 07 466F6F 04 01"))},
        {"huge string length, few bytes", packet(3, "/1/onResult", "null", hex("11 06 FF FF FF FF 41"))},
        {"huge dense count, few bytes", packet(3, "/1/onResult", "null", hex("11 09 FF FF FF FF 01 04 01"))},
        {"huge vector count", packet(3, "/1/onResult", "null", hex("11 0D FF FF FF FF 00 00000001"))},
        {"AMF0 strict array count past the end", packet(3, "/1/onResult", "null", hex("0A 7FFFFFFF 05"))},
        {"AMF0 object without its end marker", packet(3, "/1/onResult", "null", hex("03 0000 05"))},
        {"AMF0 movie clip", packet(3, "/1/onResult", "null", hex("04"))},
        {"stated length shorter than the value", u16(3) + u16(0) + u16(1) + shortString("/1/onResult") + shortString("null") + u32(1) + hex("11 04 01")},
        {"stated length past the end", u16(3) + u16(0) + u16(1) + shortString("/1/onResult") + shortString("null") + u32(100) + hex("11 04 01")},
        {"empty", {}},
        {"only a version", hex("0003")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(decodePacket(c.bytes), AmfError);
    }
}

TEST(AmfReply, EveryTruncationIsAnError) {
    AmfPacket p;
    p.messages.push_back({"/1/onResult", "null",
                          {{"errorcode", 0},
                           {"data", json::array({{{"id", 13324}, {"solution", "Sun"}, {"drawing", "0A1,2:3,4"}},
                                                 {{"id", 13325}, {"solution", "Sun"}, {"drawing", "0A1,2:3,4"}}})}}});
    auto bytes = encodeReply(p);
    // The whole packet must decode first; otherwise the cuts below could fail for a reason that
    // has nothing to do with their length.
    ASSERT_NO_THROW(decodePacket(bytes));
    // Cuts run from no bytes at all up to one byte short of the full packet, so the end falls
    // inside every field once.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(decodePacket(cut), AmfError) << "cut at " << n;
    }
}

TEST(AmfReply, GarbageNeverEscapesAsAnotherError) {
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> byte(0, 255), len(0, 64);
    for (int i = 0; i < 3000; ++i) {
        Bytes body{0x11};
        for (int k = len(rng); k > 0; --k) body.push_back(static_cast<std::uint8_t>(byte(rng)));
        // Decoding may succeed or throw AmfError, and both are fine. Any other exception leaves
        // the block and fails the test, and that includes the one dump() throws for text that is
        // not valid UTF-8.
        try {
            auto v = decodePacket(packet(3, "/1/onResult", "null", body)).messages.at(0).body;
            (void)v.dump();  // whatever came out can be written as JSON
        } catch (const AmfError&) {
        }
    }
}

TEST(AmfReply, LimitsHold) {
    // Nesting.
    Bytes deep;
    // Each round puts one more array of a single element around the final null. A hundred levels
    // must be refused and ten accepted, so the depth limit has to lie in between.
    for (int i = 0; i < 100; ++i) deep = deep + hex("09 03 01");
    deep = deep + hex("01");
    EXPECT_THROW(amf3(deep), AmfError);
    Bytes shallow;
    for (int i = 0; i < 10; ++i) shallow = shallow + hex("09 03 01");
    EXPECT_NO_THROW(amf3(shallow + hex("01")));

    // References that multiply a value: each level is ten references to the
    // level below, so a few hundred bytes would stand for 10^8 strings.
    Bytes bomb = hex("09") + hex("17") + hex("01");  // outer array of 11 elements
    Bytes len;
    // An inline length is shifted left by one with the low bit set, so 1000 characters are
    // announced as 2001.
    Amf3Writer::writeU29(len, (1000 << 1) | 1);
    bomb = bomb + hex("09 03 01 06") + len + Bytes(1000, 'x');  // [ "x"*1000 ] is object 1
    for (int level = 0; level < 10; ++level) {
        bomb = bomb + hex("09 15 01");  // array of 10
        for (int k = 0; k < 10; ++k) {
            Bytes ref;
            // The low bit stays 0 to make this a reference. The array of level 0 is object 2 and
            // points at object 1, the array of level 1 is object 3 and points at object 2, and so
            // on. With the string's array and ten levels the outer array has its 11 elements.
            Amf3Writer::writeU29(ref, static_cast<std::uint32_t>((level + 1) << 1));
            bomb = bomb + hex("09") + ref;
        }
    }
    try {
        amf3(bomb);
        ADD_FAILURE() << "the reference bomb decoded";
    } catch (const AmfError& e) {
        // The message is checked too, so that a wrong reference or the depth limit cannot pass for
        // the size limit.
        EXPECT_NE(std::string(e.what()).find("size limit"), std::string::npos) << e.what();
    }

    // Whole packet size.
    AmfLimits small;
    small.maxBytes = 64;
    EXPECT_THROW(decodeBody(hex("11 06") + Bytes{0x81, 0x01} + Bytes(128, 'a'), small), AmfError);
}

TEST(AmfReply, BadUtf8IsReplaced) {
    // The length byte 09 announces four bytes. In the result the bad ones are replaced by U+FFFD,
    // whose UTF-8 form EF BF BD is looked for below; without that, dump() would throw.
    auto v = amf3(hex("06 09 41 FF C3 28"));  // "A", a stray byte, a broken pair
    ASSERT_TRUE(v.is_string());
    EXPECT_NO_THROW((void)v.dump());
    EXPECT_EQ(v.get<std::string>().substr(0, 1), "A");
    EXPECT_NE(v.get<std::string>().find("\xEF\xBF\xBD"), std::string::npos);

    // A reader that judges the bytes itself gets them as they came.
    AmfLimits keep;
    // With Keep the bytes have to come back unchanged, the broken ones as well as the good
    // two-byte letter in the second check. The comparison is made on the strings themselves, since
    // dumping the broken one would throw.
    keep.malformedText = MalformedText::Keep;
    EXPECT_EQ(decodeBody(hex("11 06 09 41 FF C3 28"), keep), json(std::string("A\xFF\xC3\x28")));
    EXPECT_EQ(decodeBody(hex("11 06 07 C3A978"), keep), json(std::string("\xC3\xA9x")));
}

TEST(AmfCodec, ReplyRoundTrip) {
    // The value gathers the awkward cases: an empty member name, text outside ASCII, repeated
    // strings and key sets that can go by reference, bytes and an empty array. 1 << 40 is too
    // large for an AMF3 integer, so it travels as a double and must come back as the same number.
    json value = {{"errorcode", 0},
                  {"data", json::array({{{"id", 13324}, {"solution", "Über café"}, {"share", "Ab12cD"}, {"", "empty key"}},
                                        {{"id", 13325}, {"solution", "Über café"}, {"share", "Zz9"}, {"", ""}},
                                        {{"big", 1LL << 40}, {"neg", -5}, {"f", 0.25}, {"b", true}, {"n", nullptr}},
                                        json::binary({0, 255}),
                                        json::array()})}};
    for (bool refs : {true, false}) {
        SCOPED_TRACE(refs ? "with references" : "without references");
        AmfPacket p;
        p.messages.push_back({"/4/onResult", "null", value});
        auto back = decodePacket(encodeReply(p, refs));
        ASSERT_EQ(back.messages.size(), 1u);
        EXPECT_EQ(back.messages[0].target, "/4/onResult");
        EXPECT_EQ(back.messages[0].body, value);
    }
}

// Long texts (whole drawings) are written out each time without a place in the
// writer's table, yet they take one in the reader's: later references still match.
TEST(AmfCodec, LongTextsGoInlineAndLaterReferencesStillMatch) {
    // One character past the limit is the shortest text that the writer no longer refers back to.
    const std::string drawing(Amf3Writer::kMaxReferencedString + 1, '7');
    // The reader numbers the drawing 0, "ab" 1, the second copy of the drawing 2 and "cd" 3. A
    // writer that forgot to count the second copy would refer to "cd" as 2, and the reader would
    // put the drawing in its place.
    const json value = json::array({drawing, "ab", drawing, "ab", "cd", "cd", {{"ab", "cd"}}});
    AmfPacket p;
    p.messages.push_back({"/1/onResult", "null", value});
    const auto bytes = encodeReply(p, true);
    EXPECT_EQ(decodePacket(bytes).messages.at(0).body, value);
    // Two full copies of the drawing have to be in the output, which shows that neither went by
    // reference.
    EXPECT_GT(bytes.size(), 2 * drawing.size());
    EXPECT_LT(bytes.size(), encodeReply(p, false).size());  // the short ones went by reference
}

TEST(AmfCodec, RequestRoundTripAndPeek) {
    AmfPacket p;
    p.messages.push_back({"Main/put_tolvo", "/12", json::array({"<tolvo>\n  <solution>a &amp; b</solution>\n</tolvo>"})});
    auto bytes = encodeRequest(p);
    auto back = decodePacket(bytes);
    EXPECT_EQ(back.messages.at(0).target, "Main/put_tolvo");
    EXPECT_EQ(back.messages.at(0).response, "/12");
    EXPECT_EQ(back.messages.at(0).body, p.messages[0].body);

    auto first = peekFirstMessage(bytes);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->response, "/12");
    // The counts take 6 bytes, the target 2 + 14 and the response 2 + 3, so the names end at byte
    // 27. Cutting at 30 even splits the length field, and the peek must still succeed.
    bytes.resize(30);  // the body is gone, the envelope is enough
    ASSERT_TRUE(peekFirstMessage(bytes));
    // These four bytes end before the message count, so there is no first message to give and the
    // result is empty.
    EXPECT_FALSE(peekFirstMessage(hex("0003 0000")));
}
