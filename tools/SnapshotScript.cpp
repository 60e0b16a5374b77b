/*
 * Drives the game without a window and saves pictures of it. run() turns the command line into a
 * list of steps, plays them in order on one headless host and counts those that fail; steps reach
 * objects by name through findVisible, and time moves only when a step advances the host's clock.
 * Written shots are collected until a sheet step joins them with contactSheet. riddleShot stands
 * apart: it renders a single drawing with a caption on a host of its own.
 */
#include "SnapshotScript.h"

#include <cairo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <utility>

#include "game/Data.h"
#include "game/utils/FileObject.h"
#include "game/Tolvo.h"
#include "game/art/Type.h"
#include "game/frontend/CustomComboBox.h"
#include "game/sections/play/DrawTolvo.h"
#include "platform/text/TextField.h"
#include "platform/display/Container.h"
#include "platform/host/HeadlessHost.h"
#include "platform/render/Renderer.h"
#include "platform/host/LaunchOptions.h"
#include "platform/net/AmfRemotingConnection.h"
#include "platform/storage/Storage.h"
#include "platform/system/Capabilities.h"
#include "platform/system/ScreenMetrics.h"
#include "riddle/DrawingString.h"
#include "riddle/RemoteMethods.h"

namespace snapshot {

using game::Data;
using game::Tolvo;
using platform::DisplayObject;

namespace {

// An object counts as shown only if it and every ancestor are visible with alpha above 0, so one
// hidden parent hides its whole subtree.
bool shown(const DisplayObject& o) {
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->alpha() <= 0) return false;
    return true;
}

// Depth first: a child is tested before its own descendants, and a hidden object of the right name
// does not end the search, so a shown one further down can still be found. Returns null when there
// is none.
DisplayObject* search(const platform::Container& c, const std::string& name) {
    // Topmost first, as a finger would find it.
    for (int i = c.numChildren() - 1; i >= 0; --i) {
        auto* child = c.getChildAt(i);
        if (child->name() == name && shown(*child)) return child;
        if (auto* sub = dynamic_cast<const platform::Container*>(child))
            if (auto* hit = search(*sub, name)) return hit;
    }
    return nullptr;
}

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Advances the clock a frame at a time with a little real time between
// frames, so answers of a real server arrive along the way; with `draw`
// each frame is drawn, as the window would.
void settle(platform::HeadlessHost& host, double ms, bool draw = false) {
    // About 33.3 ms a frame, with the last one cut to what is left: 50 ms runs as 33.3 and 16.7. A
    // 3200 ms pass takes 96 frames and so roughly 0.2 s of real time, plus the work itself.
    const double frame = 1000.0 / 30;
    for (double t = 0; t < ms; t += frame) {
        host.advance(std::min(frame, ms - t));
        if (draw) host.present();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// One line of what the process holds: resident and anonymous memory (from
// /proc), the heap in use and the renderer's cache surfaces, in MiB.
void printMemory(const platform::HeadlessHost& host, const std::string& label) {
    // Finds the line that starts with the key and reads the number behind it; atof skips the
    // blanks and stops at the unit. The values are in kB, hence the division by 1024 below. A
    // missing key gives 0.
    auto statusKb = [](const char* key) {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key));
        return 0.0;
    };
    const auto heap = mallinfo2();
    std::printf("tolvo-snapshot: mem %s rss_mb=%.1f anon_mb=%.1f heap_mb=%.1f caches_mb=%.1f\n", label.c_str(),
                statusKb("VmRSS:") / 1024, statusKb("RssAnon:") / 1024, static_cast<double>(heap.uordblks) / (1 << 20),
                static_cast<double>(host.renderer().stats().cacheBytes) / (1 << 20));
    // Output to a pipe or file is buffered in blocks, so without the flush the line could show up
    // long after the moment it measures.
    std::fflush(stdout);
}

}  // namespace

bool riddleShot(const std::string& plainDrawing, const std::string& caption, const std::string& file) {
    // Logical units at density 1: the card fills most of the picture's height, and the
    // picture widens for every card past the first, so each of them shows.
    const int cards = static_cast<int>(std::clamp<std::size_t>(riddle::DrawingString::splitCards(plainDrawing).size(), 1,
                                                               riddle::DrawingString::MAX_CARDS));
    const int width = 400 + (cards - 1) * 270;
    platform::HeadlessHost host(width, 500, 120);
    auto player = std::make_shared<game::DrawTolvo>();
    host.stage().addChild(player);
    player->setPosition(width / 2.0, 220);
    player->setVerticalSpace(430);
    player->init(plainDrawing);
    // The clock runs 90 s ahead before anything is measured, as the bounds below are those of the
    // cards at that moment.
    host.advance(90000);
    // The player fans its cards around its origin: centre them all.
    platform::Rect all;
    for (int i = 0; i < cards; ++i)
        if (auto* card = player->card(i)) {
            const auto b = card->getBounds(&host.stage());
            all = i == 0 ? b : all.united(b);
        }
    // The bounds are in stage coordinates, so moving the player by the difference moves their
    // centre onto the target, the middle of the width and 215 down. Cards spanning 50 to 250 on a
    // 400 wide stage have their centre at 150 and shift by 50. Empty bounds leave the player where
    // it was.
    if (all.width > 0) player->setPosition(player->x() + width / 2.0 - (all.x + all.width / 2), player->y() + 215 - (all.y + all.height / 2));
    auto label = game::art::textField("caption", game::art::LABEL, 0, 458, width, 34);
    label->setText(caption);
    platform::TextFormat centred;
    centred.align = platform::TextAlign::Center;
    label->setTextFormat(centred);
    host.stage().addChild(label);
    // The picture is taken before the stage is emptied, and its result is what the caller gets.
    const bool ok = host.snapshot(file);
    host.stage().removeChildren();
    return ok;
}

bool contactSheet(const std::vector<std::string>& shots, const std::string& file, int height, int columns) {
    std::vector<cairo_surface_t*> images;
    const double gap = 16;
    for (auto& p : shots) {
        cairo_surface_t* img = cairo_image_surface_create_from_png(p.c_str());
        // Cairo hands back a surface object even when reading fails, so the status has to be asked
        // and the failed surface released too. Such a file is left out and the others close up.
        if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(img);
            continue;
        }
        images.push_back(img);
    }
    // This must come before the row arithmetic: with no images and no column count, perRow would
    // be 0 and the division below would fail.
    if (images.empty()) return false;
    const std::size_t perRow = columns > 0 ? std::size_t(columns) : images.size();
    // Rounds up, so a last row that is only partly filled still counts: 5 images at 2 a row make 3
    // rows.
    const std::size_t rows = (images.size() + perRow - 1) / perRow;
    double widest = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        // Adds up a row as drawn, each image scaled to the common height with a gap on both sides.
        // At height 480 a 1280x800 shot is 768 wide, so two of them need 16 + 784 + 784 = 1584.
        // The widest row sets the sheet's width.
        double w = gap;
        for (std::size_t i = r * perRow; i < std::min(images.size(), (r + 1) * perRow); ++i)
            w += cairo_image_surface_get_width(images[i]) * double(height) / cairo_image_surface_get_height(images[i]) + gap;
        widest = std::max(widest, w);
    }
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(widest), int(rows * (height + gap) + gap));
    cairo_t* cr = cairo_create(sheet);
    // A new RGB24 surface starts out black, so the gaps need this white fill.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double x = gap;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (i % perRow == 0) x = gap;
        auto* img = images[i];
        double s = double(height) / cairo_image_surface_get_height(img);
        // Save and restore confine the move and the scaling to one image; otherwise they would
        // pile up from image to image. The translation comes before the scale so that x and the
        // row offset stay in sheet pixels.
        cairo_save(cr);
        cairo_translate(cr, x, gap + double(i / perRow) * (height + gap));
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, img, 0, 0);
        // The filter belongs to the source pattern, which the line above has just replaced, so it
        // has to be set again for each image.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        x += cairo_image_surface_get_width(img) * s + gap;
        cairo_surface_destroy(img);
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

// The search covers what is on the stage, never the stage itself. The result is a plain pointer
// into the display tree, so look an object up again after a step that may have changed the tree.
DisplayObject* findVisible(platform::HeadlessHost& host, const std::string& name) {
    return search(host.stage(), name);
}

int run(const std::vector<std::string>& args) {
    auto o = platform::LaunchOptions::parse(args);
    for (auto& e : o.errors) std::fprintf(stderr, "tolvo-snapshot: %s (ignored)\n", e.c_str());
    std::filesystem::path out = o.option("out", ".");
    std::vector<std::string> steps = o.positional;
    if (steps.empty()) steps = {"start", "shot:language.png", "lang:0", "shot:main.png"};
    // A full gateway URL wins over a host name, from which the URL would be built. Either is set
    // before the game object is created.
    if (o.hasOption("gateway"))
        Data::gatewayUrl = o.option("gateway");
    else if (o.hasOption("host"))
        Data::gatewayUrl = platform::AmfRemotingConnection::gatewayUrlForHost(o.option("host"), riddle::RemoteMethods::GATEWAY_PATH);

    // Player files of a throwaway player, never the real one's.
    auto root = std::filesystem::temp_directory_path() / ("tolvo-snapshot-" + std::to_string(::getpid()));
    // Set before the game object exists, so that it starts on the throwaway folder. The process id
    // in the name keeps runs at the same time apart.
    platform::Storage::overrideRoot(root);

    int w = o.screen.width.value_or(1280), h = o.screen.height.value_or(800);
    platform::HeadlessHost host(w, h, o.screen.dpi);
    platform::ScreenMetrics::main().force(o.screen);
    if (o.backKey) platform::Capabilities::setHasBackKey(*o.backKey);
    // --draw: every frame drawn, as in the window (memory over a session).
    const bool draw = o.hasOption("draw");
    if (draw) {
        // What the host and a drawn empty stage hold, to set the game's share against.
        host.present();
        printMemory(host, "bare");
    }
    auto main = std::make_shared<Tolvo>();
    host.stage().addChild(main);
    std::filesystem::create_directories(out);

    auto pass = [&](double ms) { settle(host, ms, draw); };
    // A failed step does not end the run: the remaining steps are still played, and the count
    // decides the exit code.
    int failures = 0;
    std::vector<std::string> shots;
    // A tap that something else takes is a failed step too.
    auto tapOn = [&](const platform::DisplayObject& o, const std::string& what) {
        if (host.tap(o)) return;
        std::fprintf(stderr, "tolvo-snapshot: the tap on %s reached something else\n", what.c_str());
        ++failures;
    };
    for (const auto& step : steps) {
        // Everything after the first colon, so later colons stay in the argument; a step without a
        // colon gets an empty one.
        std::string arg = step.substr(step.find(':') == std::string::npos ? step.size() : step.find(':') + 1);
        if (step == "start") {
            // With drawing on, the 10.6 s go by in about 318 drawn frames; otherwise the clock is
            // advanced in one call, without real time in between.
            if (draw)
                pass(10600);
            else
                host.advance(10600);
        } else if (startsWith(step, "lang:")) {
            // The button's name is the argument behind a "b", so lang:0 taps "b0".
            if (auto* b = findVisible(host, "b" + arg)) tapOn(*b, "b" + arg);
            else ++failures;
            pass(3200);
        } else if (startsWith(step, "tap:")) {
            if (auto* b = findVisible(host, arg)) tapOn(*b, arg);
            else {
                std::fprintf(stderr, "tolvo-snapshot: nothing named %s to tap\n", arg.c_str());
                ++failures;
            }
            pass(100);
        } else if (step == "tutorial:off") {
            // As for a player who has been through every tutorial.
            if (Data::data && Data::data->tutorialStatus) {
                auto& t = *Data::data->tutorialStatus;
                for (const char* key : {"main", "playProcess", "createProcess"}) t.set(key, 3);
                // The first-fail and first-hint chains too.
                for (const char* key : {"someSolved", "someFailed", "someHint"}) t.set(key, true);
            }
        } else if (startsWith(step, "type:")) {
            // type:NAME=TEXT: the text into the visible field of that name.
            const auto eq = arg.find('=');
            // A missing object and one that is not a text field both end up null here, and both
            // fail the step.
            auto* field = dynamic_cast<platform::TextField*>(findVisible(host, arg.substr(0, eq)));
            if (field && eq != std::string::npos) {
                // host.type names no target, so the field is tapped first; it is then emptied so
                // that the new text replaces the old.
                tapOn(*field, arg.substr(0, eq));
                field->setText("");
                host.type(arg.substr(eq + 1));
            } else {
                ++failures;
            }
            pass(100);
        } else if (step == "solve") {
            // The current riddle's answer into the answer field, then OK.
            auto* field = dynamic_cast<platform::TextField*>(findVisible(host, "inputBox"));
            auto* ok = findVisible(host, "bOk");
            // Everything is checked before the first tap, so a step that cannot be completed
            // touches nothing.
            if (field && ok && Data::data && Data::data->currTolvo) {
                tapOn(*field, "inputBox");
                field->setText(Data::data->currTolvoNode().child("solution").text().as_string());
                tapOn(*ok, "bOk");
            } else {
                ++failures;
            }
            pass(100);
        } else if (startsWith(step, "pick:")) {
            // pick:NAME=INDEX: that item of the visible drop-down of that name.
            const auto eq = arg.find('=');
            auto* combo = dynamic_cast<game::CustomComboBox*>(findVisible(host, arg.substr(0, eq)));
            if (combo && eq != std::string::npos) {
                // The index is set before CHANGE is sent, so listeners read the new choice. Text
                // that is not a number counts as index 0.
                combo->setSelectedIndex(std::atoi(arg.c_str() + eq + 1));
                combo->dispatchEvent(game::CustomComboBox::CHANGE);
            } else {
                ++failures;
            }
            pass(100);
        } else if (startsWith(step, "scribble:")) {
            // scribble:NAME: a few strokes across the visible object of that name.
            if (auto* o = findVisible(host, arg)) {
                auto b = o->getBounds(&host.stage());
                // Maps fractions of the object's bounds to stage points: with x 100 and width 400,
                // 0.2 lands at 180. The strokes thus fit an object of any size.
                auto at = [&](double fx, double fy) { return platform::Point{b.x + fx * b.width, b.y + fy * b.height}; };
                const double strokes[][4] = {{0.2, 0.3, 0.8, 0.35}, {0.5, 0.2, 0.45, 0.85}, {0.25, 0.7, 0.75, 0.6}};
                for (const auto& st : strokes) {
                    auto a = at(st[0], st[1]), z = at(st[2], st[3]);
                    host.down(a.x, a.y);
                    // Twelve moves at 60 a second make a stroke of 200 ms, and the last lands
                    // exactly on the end point where the pointer is then lifted.
                    for (int i = 1; i <= 12; ++i) {
                        host.move(a.x + (z.x - a.x) * i / 12, a.y + (z.y - a.y) * i / 12);
                        host.advance(1000.0 / 60);
                        if (draw) host.present();
                    }
                    host.up(z.x, z.y);
                    host.advance(50);
                }
            } else {
                ++failures;
            }
            pass(400);
        } else if (startsWith(step, "section:")) {
            // Goes to the section directly, without any taps.
            main->putSection(arg);
            pass(2200);
        } else if (startsWith(step, "mine:")) {
            // mine:ID,ID...: the player has published these riddles.
            for (std::size_t at = 0; Data::data && at < arg.size();) {
                // Without a further comma the length passed to substr is huge and gets cut to the
                // rest of the text. For "12,7" the first round reads 12 and moves on to index 3,
                // the second reads 7 and ends the loop.
                auto comma = arg.find(',', at);
                Data::data->addCreatedTolvo(std::atoi(arg.substr(at, comma - at).c_str()));
                at = comma == std::string::npos ? arg.size() : comma + 1;
            }
        } else if (startsWith(step, "trophy:")) {
            if (Data::data) Data::data->awardTropyLocally(std::atoi(arg.c_str()));
            pass(400);
        } else if (startsWith(step, "keyboard:")) {
            // keyboard:HEIGHT: a phone's on-screen keyboard of that height (0: none).
            host.emulateSoftKeyboard(std::atof(arg.c_str()));
        } else if (startsWith(step, "key:")) {
            // key:CODE: a key pressed and let go (13 Enter, 27 Escape...).
            host.key(std::atoi(arg.c_str()));
            pass(100);
        } else if (step == "back") {
            host.back();
            pass(2200);
        } else if (startsWith(step, "resize:")) {
            // The host and ScreenMetrics each keep a size, so both are told; the dpi stays as
            // launched. Text that does not parse leaves the size alone.
            if (auto size = platform::ScreenMetrics::parseSize(arg)) {
                host.resize(*size->width, *size->height);
                platform::ScreenMetrics::main().setHostScreen(*size->width, *size->height, o.screen.dpi);
            }
            host.advance(100);
        } else if (startsWith(step, "wait:")) {
            pass(std::atof(arg.c_str()));
        } else if (startsWith(step, "where:")) {
            // where:NAME: the centre of the visible object of that name on the
            // stage, to drive a real window of the same size by position.
            if (auto* o = findVisible(host, arg)) {
                auto b = o->getBounds(&host.stage());
                std::printf("tolvo-snapshot: at %s %.0f %.0f\n", arg.c_str(), b.x + b.width / 2, b.y + b.height / 2);
            } else {
                std::fprintf(stderr, "tolvo-snapshot: nothing named %s\n", arg.c_str());
                ++failures;
            }
        } else if (startsWith(step, "mem:")) {
            printMemory(host, arg);
        } else if (startsWith(step, "shot:")) {
            // Joined by path rules: an absolute name replaces the output folder.
            auto file = out / arg;
            if (host.snapshot(file)) {
                std::printf("tolvo-snapshot: wrote %s\n", file.c_str());
                // Only shots that were written get listed, so a later sheet is not offered files
                // that failed.
                shots.push_back(file.string());
            } else {
                ++failures;
            }
        } else if (startsWith(step, "sheet:")) {
            // sheet:FILE.png[@HEIGHT]: the shots so far, side by side.
            std::string name = arg;
            int height = 480;
            if (auto at = name.find('@'); at != std::string::npos) {
                // Heights under 64, and text that is not a number, become 64: all.png@200 gives
                // 200, all.png@x gives 64.
                height = std::max(64, std::atoi(name.c_str() + at + 1));
                name = name.substr(0, at);
            }
            auto file = out / name;
            // No column count is passed on here.
            if (contactSheet(shots, file.string(), height))
                std::printf("tolvo-snapshot: wrote %s\n", file.c_str());
            else
                ++failures;
            // Cleared after a failed sheet as well, so the next one holds only shots taken from
            // here on.
            shots.clear();
        } else {
            std::fprintf(stderr, "tolvo-snapshot: unknown step %s\n", step.c_str());
            ++failures;
        }
    }
    // The folder goes last, after the stage is emptied and Data is shut down, so a save made on
    // the way out would still find it. An error in removing it is ignored and leaves the exit code
    // alone.
    host.stage().removeChildren();
    Data::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return failures == 0 ? 0 : 1;
}

}  // namespace snapshot
