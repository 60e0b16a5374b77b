#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/LiquidComponent.h"
#include "game/frontend/SectionHost.h"
#include "platform/system/NumberFormat.h"
#include "platform/tween/Tweener.h"

namespace platform {
class KeyEvent;
class Sprite;
class TextField;
}  // namespace platform

namespace game {

class Background;
class CreateProcess;
class HeaderCreate;
class Filters;
class PlayProcess;
class TutorializedPlayProcess;
class TutorializedCreateProcess;
class BrislanSplash;
class Header;
class InteractiveTutorial;
class MainMenu;
class TutorializedMainMenu;
class PublisherSplash;
class SelectLanguage;
class Info;
class MyTolvo;
class ShareTolvo;
class Stats;
class Trophies;
class UserOptions;

enum class SectionState { Entering, Current, Leaving, Gone };

// The class shown under each section name and in each header slot.
using MainMenuSection = TutorializedMainMenu;
using PlaySection = TutorializedPlayProcess;
using CreateSection = TutorializedCreateProcess;
using FiltersBar = Filters;
using CreateBar = HeaderCreate;

// The application's document: the display root, owner of every screen for the
// whole run. Runs the start-up (loading bar, splashes, language screen), moves
// between sections with a history and the back key, brings the header and its
// two extra bars in and out, shows the trophy banner and applies the sound and
// background settings.
class Tolvo : public LiquidComponent, public SectionHost {
public:
    // Virtual screen size of the last layout.
    static double WIDTH;
    static double HEIGHT;
    // The shared formatter for counts shown on screen, made at start-up.
    static std::shared_ptr<platform::NumberFormat> numberF;

    Tolvo();
    ~Tolvo() override;

    // --- layers placed in the artwork ---
    std::shared_ptr<platform::Sprite> loader;
    std::shared_ptr<BrislanSplash> splashScreen;
    std::shared_ptr<PublisherSplash> publisherSplash;
    std::shared_ptr<platform::Sprite> awardsLayer;
    std::shared_ptr<platform::Sprite> contentsHolder;
    std::shared_ptr<platform::Sprite> headerHolder;

    // --- kept for the whole run ---
    std::shared_ptr<platform::Sprite> extraHeadersMask;
    std::shared_ptr<Background> backgroundClip;
    std::shared_ptr<SelectLanguage> selectLanguage;
    std::shared_ptr<Header> header;
    std::shared_ptr<MainMenuSection> mainMenu;
    std::shared_ptr<PlaySection> playProcess;
    std::shared_ptr<CreateSection> createProcess;
    std::shared_ptr<Trophies> trophies;
    std::shared_ptr<Stats> stats;
    std::shared_ptr<Info> info;
    std::shared_ptr<MyTolvo> myTolvo;
    std::shared_ptr<UserOptions> userOptions;
    std::shared_ptr<ShareTolvo> shareTolvo;
    std::shared_ptr<FiltersBar> headerFilters;
    std::shared_ptr<CreateBar> headerCreate;

    // Seconds between the timed start-up steps.
    double initStep = 1;

    // --- navigation ---
    std::string currSection;
    std::vector<std::string> history;
    double offX = 0;
    double offY = 1200;
    double rotateClip = 0;
    double centerX = 0;
    double centerY = 0;

    void setScreenSize(int width, int height) override;

    // Shows section `s` ("" for none); `now` shortens the outgoing slide.
    void putSection(const std::string& s = "", bool now = false) override;
    void backToLastSection() override;
    void goToLanguageScreen() override;
    void goToLanguageScreen2();
    void gotoGame();
    void resetData() override;
    void restartCreate() override;
    std::shared_ptr<InteractiveTutorial> getTutorial(const LiquidComponent& borrower) override;
    void removeTutorial(const LiquidComponent& borrower) override;
    platform::DisplayObject* headerControl(const std::string& name) override;
    const platform::NumberFormat& numberFormat() const override;
    double screenWidth() const override { return WIDTH; }
    double screenHeight() const override { return HEIGHT; }
    void showStudioLogo(bool on) override;
    // Pop-ups go over everything shown when they open, as if on the root itself.
    platform::Container* overlayLayer() override;
    // The keyboard lift moves this whole document.
    void liftForKeyboard(double dy) override;

    // Where a section is in its life: only the current one moves the bars, and
    // takes input once its slide-in has ended.
    SectionState sectionState(const LiquidComponent& section) const;

    // The section of a name (the field of that name), or null.
    std::shared_ptr<LiquidComponent> sectionNamed(const std::string& name) const;
    // Whether a section of this name is recorded in the history when left.
    static bool inHistory(const std::string& name);

private:
    // Start-up, one step a second.
    void init();
    void init2();
    void init3();
    void init4();
    void removePublisher();
    void showSplashScreen();
    void hideBrislanLogo();
    void removeSplashScreen();
    void onFirstAdded();

    void languageSelected();
    void enterHeaders();
    void putMainMenu();
    void showFilters();
    void hideFilters();
    void showCreate();
    void hideCreate();
    void resetCreate();
    // An extra bar slides down to `y` under the header, or up by `heights` of itself out of sight.
    void showBar(LiquidComponent* bar, LiquidComponent* other, double seconds, double y);
    void hideBar(LiquidComponent* bar, double heights);
    void applySound();
    void applyBackground();
    void showTrophy();
    void hideTrophy();
    void trophyShown();
    void fitTrophyBanner();
    // Where the banner rests; it comes down to there by TROPHY_DROP and goes back up by as much.
    double trophyBannerTop() const;
    static constexpr double TROPHY_DROP = 10;
    void onKeyDown(platform::KeyEvent& e);
    void onKeyUp(platform::KeyEvent& e);
    bool backKeyForUs(const platform::KeyEvent& e) const;

    void setProgress(double p);
    void enter(const std::shared_ptr<LiquidComponent>& section);
    void leave(const std::shared_ptr<LiquidComponent>& section, bool now);
    void setState(const LiquidComponent& section, SectionState state);
    // A section's request for the bars, obeyed from the current section only.
    platform::Callback sectionEvent(LiquidComponent* from, const char* name);
    void onSectionEvent(const LiquidComponent* from, const std::string& name);
    void endTutorialLoan();
    void slide(const std::shared_ptr<LiquidComponent>& section, bool in, bool now);
    // The end of a section's slide, one identity per section.
    platform::Callback slideDone(const std::shared_ptr<LiquidComponent>& section, bool in);
    void slideEnded(const std::shared_ptr<LiquidComponent>& section, bool in);
    void trackEvent(const std::string& name);

    std::shared_ptr<InteractiveTutorial> tutorial_;
    std::shared_ptr<platform::Sprite> overlay_;
    const LiquidComponent* tutorialBorrower_ = nullptr;
    std::map<const LiquidComponent*, SectionState> states_;
    bool settingsApplied_ = false;
    bool stageSet_ = false;
    // From goToLanguageScreen until the next language is chosen.
    bool leavingForLanguage_ = false;
};

}  // namespace game
