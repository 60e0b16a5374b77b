/*
 * Holds what the result panels share: finding the placed children, filling in the title and
 * answer, and turning button clicks into events. A subclass builds its artwork first and then
 * calls bindArtwork, because the lookups go by child name. After that, init prepares the panel for
 * each solved riddle and switches Report back on.
 */
#include "game/sections/play/Solved.h"

#include "game/Copies.h"
#include "game/frontend/MultiLanguageButton.h"
#include "game/utils/StringUtils.h"
#include "platform/display/Sprite.h"
#include "platform/input/PointerEvent.h"
#include "platform/text/TextField.h"

namespace game {

using platform::Event;
using platform::PointerEvent;
using platform::TextField;

// Dispose is virtual, so leaving the stage runs the subclass's override where there is one.
Solved::Solved() { addEventListener(Event::REMOVED_FROM_STAGE, this, &Solved::dispose); }

Solved::~Solved() = default;

art::play::ResultButtons Solved::makeButtons() {
    auto make = [] { return std::make_shared<MultiLanguageButton>(); };
    return {.next = make(), .report = make(), .share = make()};
}

// A child the artwork lacks leaves a null pointer, which the other methods check before use.
void Solved::bindArtwork() {
    solvedTitle = child<TextField>("solvedTitle");
    solvedBg = getChildByName("solvedBg");
    answerBox = child<TextField>("answerBox");
    scores = child<platform::Sprite>("scores");
    tolvobg = child<platform::MovieClip>("tolvobg");
    bNext = child<MultiLanguageButton>("bNext");
    bReport = child<MultiLanguageButton>("bReport");
    bShare = child<MultiLanguageButton>("bShare");
    if (bNext) bNext->addEventListener(PointerEvent::CLICK, this, &Solved::clicNext);
    if (bReport) bReport->addEventListener(PointerEvent::CLICK, this, &Solved::clicReport);
    if (bShare) bShare->setVisible(false);
}

TextField* Solved::cScore() const { return scores ? scores->child<TextField>("cScore") : nullptr; }
TextField* Solved::cBonus() const { return scores ? scores->child<TextField>("cBonus") : nullptr; }
TextField* Solved::cHints() const { return scores ? scores->child<TextField>("cHints") : nullptr; }
platform::DisplayObject* Solved::hintBar() const { return scores ? scores->getChildByName("hintBar") : nullptr; }

// Measured in the panel's own space from the background alone, so other children don't affect the
// size the subclasses report.
platform::Rect Solved::backgroundBounds() const { return tolvobg ? tolvobg->getBounds(this) : platform::Rect{}; }

void Solved::setScreenSize(int, int) {}

void Solved::init(const std::string& s) {
    if (solvedTitle) solvedTitle->setText(Copies::getCopy("solvedTitle"));
    // The title must already be set, as the backing is its text width plus 36: a title 200 wide
    // gets a backing of 236.
    if (solvedBg && solvedTitle) solvedBg->setWidth(solvedTitle->textWidth() + 36);
    if (answerBox) answerBox->setText(StringUtils::toUpperCase(s));
    // Undoes the disabling in clicReport, so the new riddle can be reported.
    if (bReport && !bReport->enabled()) bReport->enable();
}

void Solved::clicNext() { dispatchEvent(NEXT_TOLVO); }

void Solved::clicReport() {
    if (!bReport || !bReport->enabled()) return;
    // One report per riddle: the button stays off until the panel shows the next one.
    bReport->disable();
    dispatchEvent(REPORT_TOLVO);
}

// Nothing to release here; SolvedBig overrides this to stop its cheering.
void Solved::dispose() {}

}  // namespace game
