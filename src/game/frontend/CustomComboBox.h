#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Sprite.h"

namespace platform {
class PointerEvent;
class TextField;
}  // namespace platform

namespace game {

class CustomCellRenderer;

// The game's drop-down picker: a closed box showing the selection (or the
// prompt) that opens a list of at most 10 rows of 48 units above everything,
// on the pop-up layer. Picking a row selects it, closes the list and sends
// CHANGE when the selection changed.
class CustomComboBox : public platform::Sprite {
public:
    struct Item {
        std::string label;
        nlohmann::json data;
    };
    static constexpr const char* CHANGE = "change";

    explicit CustomComboBox(double width = 320, double height = 48);
    ~CustomComboBox() override;

    void addItem(Item item);
    void removeAll();
    int length() const { return static_cast<int>(items_.size()); }
    const Item* getItemAt(int index) const;

    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string p);

    // -1: nothing selected (the prompt shows).
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    const Item* selectedItem() const { return getItemAt(selected_); }

    int rowCount = 10;
    double rowHeight = 48;

    bool isOpen() const { return list_ != nullptr; }
    void open();
    void close();
    // The rows of the open list (for tests and the tutorial), in item order.
    std::vector<CustomCellRenderer*> rows() const;

    // The closed box's text.
    platform::TextField* textField() const;

private:
    void toggle();
    void onRow(platform::PointerEvent& e);
    void onRemoved();
    void showSelection();
    // Puts the open list under the box (above it when there is no room below), at the box's scale.
    void place();

    double w_, h_;
    std::vector<Item> items_;
    std::string prompt_;
    int selected_ = -1;
    std::shared_ptr<platform::Sprite> cover_;
    std::shared_ptr<platform::Sprite> list_;
    double listHeight_ = 0;
    bool opensUp_ = false;
    // Units kept free between an open list and the screen's bottom or the header.
    static constexpr double LIST_GAP = 6;
    struct Room {
        platform::Point corner;   // the box's top left in the pop-up layer's units
        double scale = 1;         // the box's scale there
        double screenH = 0;       // the screen's lower edge there, 0 when unknown
        double headerBottom = 0;  // the header band's lower edge there
    };
    Room roomIn(const platform::DisplayObject& layer) const;
    // How many rows the list shows, and on which side of the box it opens.
    int rowsShown(const platform::DisplayObject& layer, double margin);
    platform::WeakRef resizeStage_;
};

}  // namespace game
