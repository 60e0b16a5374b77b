/*
 * Checks the captions of the picture buttons: the listed names have one, names are unique, and in
 * six languages a caption is neither empty nor longer than 14 characters. Further tests cover
 * failed lookups and compare three main menu captions with the texts Copies gives for the same
 * language.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/Copies.h"
#include "game/art/Captions.h"

using game::Copies;
using game::art::Captions;

namespace {

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so a two-byte "é" counts
// once.
std::size_t codePoints(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TEST(Captions, EveryCaptionedButtonHasShortCaptionsInSixLanguages) {
    const char* required[] = {"bPlay", "bCreate", "bMyTolvos", "bOk",   "bHint",   "bPass",   "bReport",
                              "bShare", "bNext",  "bRetry",    "bDraw", "bAdd",    "bUndo",   "bDone",
                              "bCard",  "bFinish", "bAccept",  "bCancel", "bNew",  "bBack",   "bReset",
                              "bClose", "bChange", "bView"};
    for (const char* name : required) EXPECT_TRUE(Captions::has(name)) << name;

    auto names = Captions::names();
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size()) << "duplicate name";
    for (auto name : names) {
        for (int lan = 0; lan < Captions::LANGUAGE_COUNT; ++lan) {
            auto text = Captions::text(name, lan);
            SCOPED_TRACE(std::string(name) + "/" + std::to_string(lan));
            EXPECT_FALSE(text.empty());
            EXPECT_LE(codePoints(text), 14u) << text << " is too long for a pill";
        }
    }
}

TEST(Captions, UnknownButtonOrLanguage) {
    EXPECT_TRUE(Captions::text("bNothing", 0).empty());
    EXPECT_FALSE(Captions::has("bok"));
    EXPECT_EQ(Captions::text("bNext", 4), "WEITER");
    // Languages outside 0 to 5 read as English, while an unknown name gives an empty text.
    EXPECT_EQ(Captions::text("bNext", 6), "NEXT");
    EXPECT_EQ(Captions::text("bNext", -1), "NEXT");
}

TEST(Captions, MainMenuCaptionsMatchTheCatalogue) {
    int lan = 0;
    // The source holds lan by reference, so the loop's own increment switches Copies too. It must
    // be taken out before lan goes out of scope.
    Copies::setLanguageSource([&lan] { return lan; });
    for (; lan < Captions::LANGUAGE_COUNT; ++lan) {
        EXPECT_EQ(Captions::text("bPlay", lan), Copies::getCopy("mainPlay"));
        EXPECT_EQ(Captions::text("bCreate", lan), Copies::getCopy("mainCreate"));
        EXPECT_EQ(Captions::text("bMyTolvos", lan), Copies::getCopy("myTolvoTitle"));
    }
    Copies::setLanguageSource(nullptr);
}

}  // namespace
