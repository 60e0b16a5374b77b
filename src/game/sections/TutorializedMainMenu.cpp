/*
 * Plays a short welcome over the main menu until Play has been pressed. The end of the slide-in
 * borrows the bubble from the host for two pages, a third page points at Play, and the bubble then
 * goes back. Only the press on Play is saved, so reading the pages to the end does not stop them
 * from coming again.
 */
#include "game/sections/TutorializedMainMenu.h"

#include <cstdint>

#include "game/Copies.h"
#include "game/Data.h"
#include "game/InteractiveTutorial.h"
#include "game/frontend/SectionHost.h"
#include "game/sections/main/OptionsInMain.h"
#include "game/utils/FileObject.h"
#include "game/utils/JsonValues.h"
#include "platform/input/PointerEvent.h"

namespace game {

using platform::Callback;
using platform::PointerEvent;

namespace {

// With no tutorial file the welcome is skipped; with a file, a missing or unreadable value counts
// as 0 and the welcome is due.
bool welcomeDue() {
    if (!Data::data || !Data::data->tutorialStatus) return false;
    return json_values::readInteger(Data::data->tutorialStatus->get("main"), 0, 0, INT64_MAX) == 0;
}

}  // namespace

void TutorializedMainMenu::afterTweeningIn() {
    MainMenu::afterTweeningIn();
    // Only over the menu on screen: the bubble is lent to no other.
    if (!welcomeDue() || !host() || tutorial) return;
    tutorial = host()->getTutorial(*this);
    if (!tutorial) return;
    tutorial->explain({Copies::getCopy("tutorialMain1"), Copies::getCopy("tutorialMain2")},
                      Callback(this, &TutorializedMainMenu::tutorialStep1));
}

void TutorializedMainMenu::tutorialStep1() {
    if (!tutorial || !options) return;
    auto* play = options->getChildByName("bPlay");
    const bool wide = options->currentFrame() == OptionsInMain::WIDE;
    // The offsets from Play follow the menu's layout: 125 and 0 when wide, 20 and 85 otherwise.
    tutorial->explain({Copies::getCopy("tutorialMain3")}, Callback(this, &TutorializedMainMenu::tutorialStep2), play,
                      PointerEvent::CLICK, wide ? 125 : 20, wide ? 0 : 85);
}

void TutorializedMainMenu::tutorialStep2() { giveBack(); }

void TutorializedMainMenu::clic(PointerEvent& e) {
    auto* target = dynamic_cast<platform::DisplayObject*>(e.target());
    if (target && target->name() == "bPlay" && Data::data && Data::data->tutorialStatus)
        Data::data->tutorialStatus->set("main", 1);
    // The press is saved before the base acts on it.
    MainMenu::clic(e);
}

void TutorializedMainMenu::dispose(platform::Event& e) {
    giveBack();
    MainMenu::dispose(e);
}

void TutorializedMainMenu::giveBack() {
    if (!tutorial) return;
    if (host()) host()->removeTutorial(*this);
    tutorial.reset();
}

}  // namespace game
