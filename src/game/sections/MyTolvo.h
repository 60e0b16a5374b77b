#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "game/sections/PlayerScreen.h"

namespace platform {
class Sprite;
}

namespace game {

class DrawTolvo;
class Scrollbar;

// The riddles the player has published, each with how often the server has
// served it and how often it was solved, asked for one at a time on every
// visit; a row's button replays the riddle, and the replay leads to sharing it.
class MyTolvo : public PlayerScreen {
public:
    static constexpr double itemsSpacing = 60;

    MyTolvo();
    ~MyTolvo() override;

    void afterTweeningIn() override;
    void setScreenSize(int width, int height) override;
    // The fit measured on the `background` child alone.
    void reduceIfNeeded(int width, int height) override;

    // The own-riddle document of a creator record, or null when the record
    // has no drawing or its packed drawing does not decode.
    static std::shared_ptr<pugi::xml_document> ownTolvo(const nlohmann::json& record);

    // The documents loaded on this visit, in the order of loading.
    std::vector<std::shared_ptr<pugi::xml_document>> myTolvoList;
    // Index into the published ids of the one asked for next.
    std::size_t currTolvoToLoad = 0;
    // Where the artwork puts the list, restored at every set-up.
    double listPosY = 0;
    // The document being replayed, if any.
    std::shared_ptr<pugi::xml_document> selected;

    void loadNextTolvoInList();
    void oneTolvoLoaded(const nlohmann::json& result);
    void errorLoadingTolvo();
    void clicItem(int row);
    void clicBack();
    void clicShare();
    void gotoCreate();
    void clicRetry();

    std::shared_ptr<DrawTolvo> drawTolvo;
    std::shared_ptr<Scrollbar> sBar;
    // Whether a chain of calls of the current load is running.
    bool loading() const { return loading_; }

protected:
    void init() override;
    void dispose() override;

private:
    void startLoad();
    void showError();
    void hidePreloader();
    void showTolvoList();
    void attachScroller();
    void disableList();
    void hideButtons();
    void onRowView(platform::Event& e);

    platform::Sprite* holder() const;
    platform::Sprite* listClip() const;

    // Bumped by every set-up and removal: answers of an earlier load are dropped.
    std::uint64_t loadGeneration_ = 0;
    bool loading_ = false;
};

}  // namespace game
