#include "server/SampleRiddles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "server/Catalogue.h"

namespace server {

namespace {

// Palette colours, as the game's swatches hold them.
enum Colour : int {
    Black = 0, Grey = 6710886, Silver = 13421772, DarkBlue = 102, DarkGreen = 13056, DarkRed = 6684672,
    Blue = 1462744, Green = 39168, Red = 15597568, LightBlue = 6737151, LightGreen = 6736896,
    Orange = 16750848, Purple = 10027161, Pink = 16724889, Yellow = 16763904, Brown = 6697728, Skin = 16754314,
};

struct Point {
    int x, y;
};
struct Stroke {
    int colour;
    std::vector<Point> points;
};
using Card = std::vector<Stroke>;
using Drawing = std::vector<Card>;

Point clamp(double x, double y) {
    return {std::clamp(static_cast<int>(std::lround(x)), SampleRiddles::kMinX, SampleRiddles::kMaxX),
            std::clamp(static_cast<int>(std::lround(y)), SampleRiddles::kMinY, SampleRiddles::kMaxY)};
}

Stroke line(int colour, std::initializer_list<Point> pts) {
    Stroke s{colour, {}};
    for (auto p : pts) s.points.push_back(clamp(p.x, p.y));
    return s;
}

// An elliptic arc from a0 to a1 degrees (0 = right, growing clockwise on screen).
Stroke arc(int colour, double cx, double cy, double rx, double ry, double a0, double a1, int steps = 20) {
    Stroke s{colour, {}};
    for (int i = 0; i <= steps; ++i) {
        double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180.0;
        s.points.push_back(clamp(cx + rx * std::cos(a), cy + ry * std::sin(a)));
    }
    return s;
}

Stroke circle(int colour, double cx, double cy, double r) { return arc(colour, cx, cy, r, r, 0, 360, 24); }

Stroke wave(int colour, double x0, double x1, double y, double amp, int humps) {
    Stroke s{colour, {}};
    const int steps = humps * 8;
    for (int i = 0; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        s.points.push_back(clamp(x0 + (x1 - x0) * t, y - amp * std::sin(t * humps * 2 * std::numbers::pi)));
    }
    return s;
}

Stroke star(int colour, double cx, double cy, double r) {
    Stroke s{colour, {}};
    for (int i = 0; i <= 10; ++i) {
        double a = (-90 + 36.0 * i) * std::numbers::pi / 180.0;
        double rr = (i % 2) ? r * 0.45 : r;
        s.points.push_back(clamp(cx + rr * std::cos(a), cy + rr * std::sin(a)));
    }
    return s;
}

std::string write(const Drawing& d) {
    std::string out;
    for (std::size_t c = 0; c < d.size(); ++c) {
        if (c) out += 'X';
        for (std::size_t s = 0; s < d[c].size(); ++s) {
            if (s) out += 'B';
            out += std::to_string(d[c][s].colour) + 'A';
            for (std::size_t p = 0; p < d[c][s].points.size(); ++p) {
                if (p) out += ':';
                out += std::to_string(d[c][s].points[p].x) + ',' + std::to_string(d[c][s].points[p].y);
            }
        }
    }
    return out;
}

Drawing island() {
    return {{wave(Blue, -150, 150, 110, 10, 4), arc(Yellow, 0, 90, 110, 40, 180, 360),
             line(Brown, {{10, 60}, {5, 0}, {-5, -60}, {-20, -110}}),
             arc(Green, -50, -110, 35, 20, 180, 360, 10), arc(Green, 10, -110, 35, 20, 180, 360, 10),
             circle(Orange, 110, -140, 25)}};
}

Drawing volcano() {
    return {{line(Brown, {{-150, 150}, {-40, -60}, {40, -60}, {150, 150}}), line(Red, {{-40, -60}, {-60, 10}, {-45, 60}}),
             line(Red, {{40, -60}, {60, 0}, {50, 50}}), circle(Grey, -10, -110, 25), circle(Grey, 30, -150, 30)}};
}

Drawing pyramid() {
    return {{line(Yellow, {{-140, 120}, {0, -110}, {140, 120}, {-140, 120}}), line(Orange, {{0, -110}, {40, 120}}),
             circle(Orange, 110, -150, 22), line(Brown, {{-160, 130}, {160, 130}})},
            {line(Yellow, {{-150, 100}, {-80, -20}, {-10, 100}, {-150, 100}}),
             line(Yellow, {{-20, 100}, {60, -60}, {140, 100}, {-20, 100}})}};
}

Drawing mountain() {
    return {{line(Grey, {{-160, 140}, {-60, -100}, {10, 20}, {70, -140}, {160, 140}}),
             line(LightBlue, {{-85, -40}, {-60, -100}, {-35, -40}, {-60, -55}, {-85, -40}}),
             line(LightBlue, {{45, -80}, {70, -140}, {95, -80}, {70, -95}, {45, -80}}), circle(Yellow, -120, -150, 20)}};
}

Drawing titanic() {
    return {{line(Black, {{-150, 40}, {150, 40}, {120, 100}, {-120, 100}, {-150, 40}}),
             line(Orange, {{-60, 40}, {-60, -40}, {-30, -40}, {-30, 40}}),
             line(Orange, {{20, 40}, {20, -40}, {50, -40}, {50, 40}}), wave(Blue, -160, 160, 120, 8, 5)},
            {line(LightBlue, {{-120, 120}, {-60, -80}, {-10, -20}, {40, -120}, {120, 120}}), wave(Blue, -160, 160, 130, 8, 5)}};
}

Drawing jaws() {
    return {{line(Grey, {{-40, 60}, {10, -90}, {60, 60}}), wave(Blue, -160, 160, 60, 12, 4), wave(Blue, -160, 160, 110, 12, 4)},
            {arc(Grey, 0, 0, 140, 100, 0, 360, 28),
             line(Black, {{-110, -20}, {-90, 20}, {-70, -20}, {-50, 20}, {-30, -20}, {-10, 20}, {10, -20}, {30, 20},
                          {50, -20}, {70, 20}, {90, -20}, {110, 20}})}};
}

Drawing submarine() {
    return {{arc(Yellow, 0, 20, 140, 60, 0, 360, 28), line(Yellow, {{-20, -40}, {-20, -110}, {30, -110}}),
             circle(Black, -70, 20, 15), circle(Black, 0, 20, 15), circle(Black, 70, 20, 15),
             line(Purple, {{110, -150}, {110, -100}}), circle(Purple, 100, -100, 10), wave(Blue, -160, 160, 140, 8, 5)}};
}

Drawing starWars() {
    return {{star(Yellow, -100, -120, 30), star(Yellow, 60, -150, 20), star(Yellow, 120, -60, 25),
             line(Red, {{-120, 150}, {80, -20}}), line(Black, {{-140, 168}, {-110, 140}})}};
}

Drawing superman() {
    return {{line(Red, {{-120, -110}, {120, -110}, {150, -60}, {0, 150}, {-150, -60}, {-120, -110}}),
             line(Yellow, {{40, -70}, {-40, -70}, {-50, -30}, {40, 0}, {30, 50}, {-40, 50}})}};
}

Drawing napoleon() {
    return {{arc(Black, 0, 40, 150, 110, 180, 360, 24), line(Black, {{-150, 40}, {150, 40}}), circle(Blue, 0, -20, 22),
             circle(Red, 0, -20, 10)},
            {arc(Skin, 0, 0, 80, 100, 0, 360, 24), line(Black, {{-30, -20}, {-10, -20}}), line(Black, {{10, -20}, {30, -20}}),
             line(Black, {{-20, 40}, {20, 40}})}};
}

Drawing santa() {
    return {{line(Red, {{-100, -40}, {20, -170}, {100, -40}, {-100, -40}}), circle(Silver, 25, -165, 18),
             arc(Skin, 0, 10, 80, 60, 0, 360, 20), arc(Silver, 0, 40, 100, 120, 0, 180, 20), line(Black, {{-30, 0}, {-20, 0}}),
             line(Black, {{20, 0}, {30, 0}})}};
}

Drawing dracula() {
    return {{arc(Silver, 0, 0, 90, 120, 0, 360, 24), line(Black, {{-90, -40}, {-40, -120}, {0, -60}, {40, -120}, {90, -40}}),
             line(Red, {{-40, -10}, {-20, -10}}), line(Red, {{20, -10}, {40, -10}}),
             line(Black, {{-20, 60}, {-12, 85}, {-4, 60}}), line(Black, {{4, 60}, {12, 85}, {20, 60}})},
            {line(Black, {{-150, 0}, {-100, -50}, {-60, -10}, {0, -40}, {60, -10}, {100, -50}, {150, 0}, {90, 20}, {40, 0},
                          {0, 30}, {-40, 0}, {-90, 20}, {-150, 0}})}};
}

struct Theme {
    int category;
    int subcategory;
    bool pending;
    Drawing (*draw)();
    std::array<const char*, 6> names;  // in the order of kLanguages
};

const Theme kThemes[] = {
    {1, 4, false, island, {"Island", "Isla", "Île", "Ilha", "Insel", "Isola"}},
    {1, 4, false, volcano, {"Volcano", "Volcán", "Volcan", "Vulcão", "Vulkan", "Vulcano"}},
    {1, 9, false, pyramid, {"Pyramid", "Pirámide", "Pyramide", "Pirâmide", "Pyramide", "Piramide"}},
    {1, 4, true, mountain, {"Mountain", "Montaña", "Montagne", "Montanha", "Berg", "Montagna"}},
    {2, 10, false, titanic, {"Titanic", "Titanic", "Titanic", "Titanic", "Titanic", "Titanic"}},
    {2, 10, false, jaws, {"Jaws", "Tiburón", "Les Dents de la mer", "Tubarão", "Der weiße Hai", "Lo squalo"}},
    {2, 12, false, submarine,
     {"Yellow Submarine", "Yellow Submarine", "Yellow Submarine", "Yellow Submarine", "Yellow Submarine", "Yellow Submarine"}},
    {2, 10, true, starWars,
     {"Star Wars", "La guerra de las galaxias", "La Guerre des étoiles", "Guerra nas Estrelas", "Krieg der Sterne",
      "Guerre stellari"}},
    {3, 19, false, superman, {"Superman", "Superman", "Superman", "Superman", "Superman", "Superman"}},
    {3, 18, false, napoleon, {"Napoleon", "Napoleón", "Napoléon", "Napoleão", "Napoleon", "Napoleone"}},
    {3, 19, false, santa, {"Santa Claus", "Papá Noel", "Père Noël", "Papai Noel", "Weihnachtsmann", "Babbo Natale"}},
    {3, 19, true, dracula, {"Dracula", "Drácula", "Dracula", "Drácula", "Dracula", "Dracula"}},
};

}  // namespace

std::vector<SampleRiddle> SampleRiddles::all() {
    std::vector<SampleRiddle> out;
    for (std::size_t l = 0; l < kLanguages.size(); ++l) {
        for (const auto& t : kThemes) {
            out.push_back({std::string(kLanguages[l]), t.category, t.subcategory, t.names[l],
                           t.pending ? "pending" : "accepted", write(t.draw())});
        }
    }
    return out;
}

}  // namespace server
