// Drawing strings come from other players: reading must never fail, whatever
// the bytes; what reads as whole strokes must write back and read the same;
// and the drawing player must replay any of them to its end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/NewCardAnim.h"
#include "game/sections/play/DrawTolvo.h"
#include "platform/core/Scheduler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/tween/Tweener.h"
#include "riddle/DrawingString.h"

using riddle::DrawingString;

namespace {

void checkRoundTrip(std::string_view text) {
    for (auto piece : DrawingString::splitCards(text)) {
        auto card = DrawingString::readCard(piece);
        if (card.strokes.size() > DrawingString::MAX_STROKES_PER_CARD) __builtin_trap();
        std::size_t points = 0;
        std::vector<riddle::StrokeRecord> whole;
        for (const auto& s : card.strokes) {
            points += s.points.size();
            if (s.color > 0xFFFFFF) __builtin_trap();
            riddle::StrokeRecord r{s.color, {}};
            for (const auto& p : s.points) {
                if (p.x < -DrawingString::COORD_LIMIT || p.x > DrawingString::COORD_LIMIT) __builtin_trap();
                if (p.valid) r.coords.push_back({p.x, p.y});
            }
            if (!r.coords.empty()) whole.push_back(r);
        }
        if (points > DrawingString::MAX_POINTS_PER_CARD) __builtin_trap();
        // What was read writes out in the grammar, passes the strict check, and reads back the same.
        const std::string written = DrawingString::writeCard(whole);
        if (!whole.empty() && !DrawingString::isValid(written)) __builtin_trap();
        auto read = DrawingString::readCard(written);
        std::vector<DrawingString::ReadStroke> again;
        for (auto& s : read.strokes)
            if (!s.passedOver) again.push_back(std::move(s));  // a card of no strokes reads as one empty stroke
        if (again.size() != whole.size()) __builtin_trap();
        for (std::size_t i = 0; i < whole.size(); ++i) {
            if (again[i].color != whole[i].color || again[i].points.size() != whole[i].coords.size())
                __builtin_trap();
            for (std::size_t k = 0; k < whole[i].coords.size(); ++k)
                if (again[i].points[k].x != whole[i].coords[k].x || again[i].points[k].y != whole[i].coords[k].y)
                    __builtin_trap();
        }
    }
}

// Frames the replay may take: each card's entry, then its steps at its pace.
long long replayBound(std::string_view text) {
    long long frames = 4;
    auto pieces = DrawingString::splitCards(text);
    for (std::size_t i = 0; i < pieces.size() && i < DrawingString::MAX_CARDS; ++i) {
        auto card = DrawingString::readCard(pieces[i]);
        long long steps = 0;
        for (const auto& s : card.strokes) steps += static_cast<long long>(s.points.size());
        frames += steps / game::DrawTolvo::speedOf(card) + 2;
    }
    return frames;
}

void replay(const std::string& text, long long bound) {
    auto& scheduler = platform::Scheduler::main();
    scheduler.reset();
    auto stage = std::make_shared<platform::Stage>(800, 600);
    auto root = std::make_shared<platform::Sprite>();
    stage->addChild(root);
    auto player = std::make_shared<game::DrawTolvo>();
    root->addChild(player);
    player->setVerticalSpace(400);
    bool done = false;
    player->addListener(platform::Event::COMPLETE, platform::Callback::keyed(nullptr, &done, [&] { done = true; }));
    player->init(text);
    for (long long f = 0; f < bound && !done; ++f) {
        // The card entry's animation is skipped: it ends as it would at its frame 45.
        if (auto* entry = player->newCard(); entry && !player->drawingCard()) entry->dispatchEvent(platform::Event::COMPLETE);
        scheduler.runFrames(1);
    }
    if (!done) __builtin_trap();
    player->removeCards();
    scheduler.advance(700);
    platform::Tweener::main().killAll();
    // Taken off before the stage goes, as a host does.
    stage->removeChildren();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)DrawingString::isValid(text);
    checkRoundTrip(text);
    // Replays are slower: the short ones go through the whole player.
    if (size <= 1024)
        if (const long long bound = replayBound(text); bound <= 400) replay(text, bound);
    return 0;
}
