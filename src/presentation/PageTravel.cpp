/*
 * Computes a zoom stop for each panel, turns the stops into keyframes, and wraps the clip in a
 * state machine. Times come from the layout's duration, and distances from the page size, measured
 * from the page centre. TravelClip and Controller must describe the same object path, so that the
 * resting clip can undo whatever the travel has set.
 */
#include "presentation/PageTravel.h"

#include <algorithm>

#include "platform/animation/ControllerBuilder.h"
#include "presentation/ComicPage.h"

std::vector<PageTravel::Stop> PageTravel::Stops(const ComicLayout& layout, engine::Vector2 pageSize) {
    const size_t n = layout.panels.size();
    std::vector<Stop> stops;
    if (n == 0)
        return stops;
    // Each panel gets an equal slot, with one move time kept for the way back: 10 s and 4 panels
    // give 9.5 / 4 = 2.375 s. The floor of 0.8 s wins for short durations, so the travel can
    // outlast the layout's duration.
    const float slot = std::max(MOVE_TIME + MIN_HOLD, (layout.duration - MOVE_TIME) / static_cast<float>(n));
    // Moving takes at most half the slot: a 0.8 s slot moves for 0.4 s and holds for 0.4 s.
    const float move = std::min(MOVE_TIME, slot * 0.5f);
    for (size_t i = 0; i < n; ++i) {
        const engine::Rect& r = layout.panels[i].rect;
        const engine::Vector2 size{r.width * pageSize.x, r.height * pageSize.y};
        const engine::Vector2 centre{(r.x + r.width * 0.5f - 0.5f) * pageSize.x,
                                     (r.y + r.height * 0.5f - 0.5f) * pageSize.y};
        Stop s;
        // The tighter direction decides: a panel half the page in both gives 2 * 0.94 = 1.88. A
        // full-page panel would give 0.94 and is raised to 1, so the page never shrinks.
        s.scale = std::max(1.0f, std::min(pageSize.x / size.x, pageSize.y / size.y) * ZOOM_MARGIN);
        // Scaling also pushes the panel's centre outwards, so the shift is scaled too: a centre at
        // 250 with scale 1.88 needs -470.
        s.position = {-centre.x * s.scale, -centre.y * s.scale};
        s.arrival = static_cast<float>(i) * slot + move;
        s.leave = static_cast<float>(i + 1) * slot;
        stops.push_back(s);
    }
    return stops;
}

animation::ClipPtr PageTravel::TravelClip(const ComicLayout& layout, engine::Vector2 pageSize) {
    const std::vector<Stop> stops = Stops(layout, pageSize);
    auto clip = std::make_shared<animation::AnimationClip>();
    clip->name = "Travel";
    const float end = (stops.empty() ? 0 : stops.back().leave) + MOVE_TIME;
    // With 4 panels in 2 s the slots end at 3.2 s, so the clip lasts 3.7 s.
    clip->length = std::max(end, layout.duration);
    animation::AnimationTrack scale{
        ZOOM_PATH, animation::TrackProperty::LocalScale, animation::Interpolation::EaseInOut, {}};
    animation::AnimationTrack position{
        ZOOM_PATH, animation::TrackProperty::LocalPosition, animation::Interpolation::EaseInOut, {}};
    auto key = [&](float t, float z, engine::Vector2 p) {
        scale.keys.push_back({t, {z, z, 1, 0}});
        position.keys.push_back({t, {p.x, p.y, 0, 0}});
    };
    key(0, 1, {0, 0});
    for (const Stop& s : stops) {
        // Two equal keys hold the view still from arrival to leaving; the gap to the next stop's
        // first key is the move.
        key(s.arrival, s.scale, s.position);
        key(s.leave, s.scale, s.position);
        clip->events.push_back({s.arrival, ComicPage::EVENT_PANEL, {}, 0, 0});
    }
    key(clip->length, 1, {0, 0});
    clip->tracks = {std::move(scale), std::move(position)};
    return clip;
}

animation::ControllerPtr PageTravel::Controller(const std::string& name, const ComicLayout& layout,
                                                engine::Vector2 pageSize) {
    auto rest = std::make_shared<animation::AnimationClip>();
    rest->name = "WholePage";
    rest->length = 0.1f;
    // Sets scale and position back explicitly, since "next" can interrupt the travel in the middle
    // of a zoom.
    rest->tracks = {
        {ZOOM_PATH, animation::TrackProperty::LocalScale, animation::Interpolation::Constant, {{0, {1, 1, 1, 0}}}},
        {ZOOM_PATH, animation::TrackProperty::LocalPosition, animation::Interpolation::Constant, {{0, {0, 0, 0, 0}}}}};
    animation::ControllerBuilder b(name);
    // Edit mode starts true, so a new page stays still until it is cleared.
    b.Bool(ComicPage::BOOL_EDIT_MODE, true)
        .Trigger(ComicPage::TRIGGER_NEXT)
        .State(STATE_EDIT)
        .State(ComicPage::STATE_ALL_PANELS, TravelClip(layout, pageSize))
        .State(ComicPage::STATE_FULL_SCREEN, rest);
    b.Transition(STATE_EDIT, ComicPage::STATE_ALL_PANELS).IfNot(ComicPage::BOOL_EDIT_MODE);
    b.Transition(ComicPage::STATE_ALL_PANELS, ComicPage::STATE_FULL_SCREEN).If(ComicPage::TRIGGER_NEXT);
    b.Transition(ComicPage::STATE_ALL_PANELS, STATE_EDIT).If(ComicPage::BOOL_EDIT_MODE);
    b.Transition(ComicPage::STATE_ALL_PANELS, ComicPage::STATE_FULL_SCREEN).ExitTime(1);
    // The end state leaves through "Edit" alone, so a replay needs edit mode set and then cleared
    // again.
    b.Transition(ComicPage::STATE_FULL_SCREEN, STATE_EDIT).If(ComicPage::BOOL_EDIT_MODE);
    return b.Build();
}
