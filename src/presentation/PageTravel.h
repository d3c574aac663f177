#pragma once
// The playback animation of a page, made from its layout: from the whole page the view zooms onto each panel
// in reading order, holds it, and returns to the whole page, within the layout's duration. A "playSFX" event
// marks the moment each panel is reached. The controller holds the page still while "editmode" is true.
//
// States: "Edit" (default, still), "Cam_AllPanel" (the travel), "Cam_FullScreen" (the whole page, the end).
// "Cam_AllPanel" ends in "Cam_FullScreen", or at once on the trigger "next"; "editmode" returns to "Edit".
#include <string>
#include <vector>

#include "comic/ComicLayout.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Vector2.h"

class PageTravel {
public:
    static constexpr const char* STATE_EDIT = "Edit";
    static constexpr const char* ZOOM_PATH = "PNL_Page";  // the object that moves and scales
    static constexpr float ZOOM_MARGIN = 0.94f;           // a zoomed panel leaves a little of the page around it
    static constexpr float MOVE_TIME = 0.5f;              // seconds from one panel to the next
    static constexpr float MIN_HOLD = 0.3f;               // shortest time a panel is held

    // Where the zoom goes for a panel of the layout: scale and position of the zoomed object.
    struct Stop {
        float scale = 1;
        engine::Vector2 position;
        float arrival = 0;  // seconds into the travel
        float leave = 0;
    };
    static std::vector<Stop> Stops(const ComicLayout& layout, engine::Vector2 pageSize);
    static animation::ClipPtr TravelClip(const ComicLayout& layout, engine::Vector2 pageSize);
    static animation::ControllerPtr Controller(const std::string& name, const ComicLayout& layout,
                                               engine::Vector2 pageSize);
};
