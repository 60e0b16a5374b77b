#pragma once

#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

// The riddle card: its face, its mask, the painting hand and the new-card
// animation. Drawings are recorded and replayed in card units: origin at the
// centre, y growing downward. Strokes show on the drawable face only, which
// lies inside the card's thin inner border.
namespace game::art::cardart {

// The whole card.
inline constexpr double WIDTH = 364;
inline constexpr double HEIGHT = 422;
inline constexpr double CORNER = 16;
inline constexpr double LEFT = -WIDTH / 2;
inline constexpr double TOP = -HEIGHT / 2;
// The drawable face (the mask), which holds every recorded point (x -166 to
// 162, y -195 to 186) with room for the pen's width.
inline constexpr double FACE_WIDTH = 340;
inline constexpr double FACE_HEIGHT = 398;
inline constexpr double FACE_CORNER = 10;
inline constexpr double FACE_LEFT = -FACE_WIDTH / 2;
inline constexpr double FACE_TOP = -FACE_HEIGHT / 2;

// Whether a point in card units lies on the drawable face.
bool contains(double x, double y);

// `OneCard`: a clip whose child `bg` is the face, registration at the centre.
std::shared_ptr<platform::MovieClip> oneCard();
// `BasicCard`: the drawable face, filled, for masking a drawing to it.
std::shared_ptr<platform::MovieClip> basicCard();

// `PaintingHand`: the mascot holding a crayon whose tip is at the origin.
// Frame 1 rests; frames 2 and 3 are two grips shown while it draws.
inline constexpr int PAINTING_HAND_FRAMES = 3;
std::shared_ptr<platform::MovieClip> paintingHand();

// The new-card clip's frames: 1 rests (nothing shows); from 2 a card flies
// in, flips face up and settles at full size on the origin by frame 45,
// where "complete" is sent; the card then stays until the clip loops to 1.
inline constexpr int NEW_CARD_FRAMES = 52;
inline constexpr int NEW_CARD_COMPLETE = 45;
void buildNewCardAnim(platform::MovieClip& clip);

}  // namespace game::art::cardart
