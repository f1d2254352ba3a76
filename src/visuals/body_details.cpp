#include "visuals/body_details.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/screen.hpp"
#include "platform/world.hpp"
#include "simulation/game_state.hpp"

namespace orrery {

namespace {

// 333,000 for the large, four significant digits below ten thousand.
std::string Quantity(double value) {
    double magnitude = std::fabs(value);
    char text[64];
    if (magnitude < 10000) {
        std::snprintf(text, sizeof text, "%.4g", value);
        return text;
    }
    std::snprintf(text, sizeof text, "%.0f", magnitude);
    std::string digits = text, grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return (value < 0 ? "-" : "") + grouped;
}

std::string EarthMasses(double mass) {
    return Quantity(mass) + (mass == 1 ? " Earth mass" : " Earth masses");
}

// The row whose look the star takes and the index of the next, as the class search finds them;
// the row past the table when the mass is beyond the last bound.
std::size_t ClassRow(const StarTable& stars, float m) {
    int k = -1;
    for (std::size_t row = 0; row < stars.size(); ++row) {
        if (static_cast<float>(stars[row].mass) > m)
            return static_cast<std::size_t>(std::max(k, 0));
        k = static_cast<int>(row);
    }
    return stars.size();
}

void DescribeClass(const Planet& body, BodyDetailLines& lines) {
    const StarTable& stars = body.stars;
    std::string ofAll = " of " + std::to_string(stars.size());
    if (body.novad) {
        lines.starClass = "Black hole";
        return;
    }
    std::size_t row = ClassRow(stars, body.mass);
    if (row >= stars.size()) {
        lines.starClass = "Class " + std::to_string(stars.size()) + ofAll;
        lines.nextClass = "Collapses at its next merge";
        return;
    }
    lines.starClass = "Class " + std::to_string(row + 1) + ofAll;
    const Star& next = stars[row + 1];
    double needed = static_cast<double>(next.mass) - static_cast<double>(body.mass);
    bool collapses = row + 1 == stars.size() - 1;
    lines.nextClass =
        std::string(collapses ? "Collapse: " : "Next class: ") + EarthMasses(needed) + " more";
}

}  // namespace

BodyDetailLines DescribeBody(const Planet& body, const Planet& reference) {
    BodyDetailLines lines;
    lines.title = body.title.empty() ? "Body" : body.title;
    lines.mass = "Mass: " + EarthMasses(body.mass);
    if (body.isStar) DescribeClass(body, lines);
    double speed = std::hypot(static_cast<double>(body.vx), static_cast<double>(body.vy));
    lines.speed = "Speed: " + Quantity(speed);
    if (&body == &reference) {
        lines.distance = "The reference body";
    } else {
        double d = std::hypot(static_cast<double>(body.x) - reference.x,
                              static_cast<double>(body.y) - reference.y,
                              static_cast<double>(body.z) - reference.z);
        lines.distance = "Distance: " + Quantity(d) + " from " +
                         (reference.title.empty() ? "the reference body" : reference.title);
    }
    return lines;
}

void BodyDetails::Start() {
    if (SceneObject* scripts = world().Find("Scripts")) game = scripts->GetComponent<GameState>();
    Show(false);
}

void BodyDetails::Update() {
    const Planet* body = FocusedBody();
    Camera* camera = world().mainCamera();
    if (!body || !camera) {
        Show(false);
        return;
    }
    Vector3 screen = camera->WorldToScreenPoint(body->transform().position());
    if (screen.z <= 0) {
        Show(false);
        return;
    }
    Fill(DescribeBody(*body, *game->planets[0]));
    Show(true);
    // The panel starts beside the body's drawn edge, however near the camera has come; a body
    // is drawn as large as it collides.
    float worldRadius = std::max(body->radius, body->transform().lossyScale().x);
    Vector3 edge = camera->WorldToScreenPoint(body->transform().position() +
                                              camera->transform().right() * worldRadius);
    Place(Vector2(screen), std::fabs(edge.x - screen.x));
}

const Planet* BodyDetails::FocusedBody() const {
    if (!game || !GameState::camMode || !game->focus || game->planets.empty()) return nullptr;
    const auto* body = game->focus->GetComponent<Planet>();
    const auto& planets = game->planets;
    if (!body || std::find(planets.begin(), planets.end(), body) == planets.end()) return nullptr;
    return body;
}

void BodyDetails::Show(bool shown) {
    if (panel) panel->gameObject().SetActive(shown);
}

void BodyDetails::Fill(const BodyDetailLines& lines) {
    auto set = [](const Ref<Text>& label, const std::string& text) {
        if (!label) return;
        label->text = text;
        label->gameObject().SetActive(!text.empty());
    };
    set(title, lines.title);
    set(mass, lines.mass);
    set(starClass, lines.starClass);
    set(nextClass, lines.nextClass);
    set(speed, lines.speed);
    set(distance, lines.distance);
}

std::vector<Ref<Text>> BodyDetails::ShownLines() const {
    std::vector<Ref<Text>> shown;
    for (const Ref<Text>& line : {title, mass, starClass, nextClass, speed, distance}) {
        if (line && line->gameObject().activeSelf()) shown.push_back(line);
    }
    return shown;
}

// Right of the body, or left of it where the right edge would cut the panel, and always
// within the screen.
void BodyDetails::Place(Vector2 at, float bodyRadius) {
    std::vector<Ref<Text>> lines = ShownLines();
    float height = lineHeight * static_cast<float>(lines.size()) + lineHeight / 2;
    // The body's place comes in pixels; the panel is laid out in points.
    at = at / Screen::pixelRatio;
    bodyRadius /= Screen::pixelRatio;
    float screenWidth = Screen::widthInPoints();
    float screenHeight = Screen::heightInPoints();
    float reach = bodyRadius + gap.x + width / 2;
    float x = at.x + reach;
    if (x + width / 2 > screenWidth) x = at.x - reach;
    float y = at.y + gap.y;
    // Where the panel beside the body would cover its centre (a phone held upright), it goes
    // under the body, or over it.
    if (x < at.x && std::max(x, width / 2) + width / 2 > at.x) {
        x = at.x;
        float below = bodyRadius + gap.x + height / 2;
        y = at.y - below - height / 2 >= 0 ? at.y - below : at.y + below;
    }
    x = std::clamp(x, width / 2, std::max(width / 2, screenWidth - width / 2));
    y = std::clamp(y, height / 2, std::max(height / 2, screenHeight - height / 2));
    if (panel) {
        panel->anchor = Anchor::BottomLeft;
        panel->offset = {x, y};
        panel->size = {width, height};
    }
    float top = y + height / 2 - lineHeight * 0.75f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Text& line = *lines[i];
        line.anchor = Anchor::BottomLeft;
        line.size = {width - 24, lineHeight};
        line.offset = {x, top - lineHeight * static_cast<float>(i)};
    }
}

}  // namespace orrery
