#pragma once
// A panel's photo taken or taken again. The photo that is not in the panel record (the old one while the change
// is done, the new one while it is undone) is kept here, once: its bytes move between the record and the step,
// and are wiped when the step is let go. The camera's values the comic keeps with its last photo go along. The
// latest steps also keep the picture that is not shown, decoded and drawn as it was, so that taking a photo back
// shows at once; older ones decode the photo again.
#include <cstdint>
#include <memory>
#include <vector>

#include "editing/ComicEdit.h"
#include "editing/KeptView.h"

class ComicPanel;

class PhotoEdit : public ComicEdit {
public:
    // The camera's values the comic keeps of its last photo.
    struct Camera {
        int32_t width = 0;
        int32_t height = 0;
        float rotation = 0;  // radians
    };

    // Gives the panel's record the new photo (PNG bytes) and the comic the camera's values, and records the change.
    // The panel's view is the caller's to show (the camera hands it its picture).
    static void Replace(ComicPanel& panel, std::vector<uint8_t> png, Camera camera);

    PhotoEdit(std::shared_ptr<ComicPanelData> panel, std::shared_ptr<std::vector<uint8_t>> other, Camera camera);
    ~PhotoEdit() override;
    PhotoEdit(const PhotoEdit&) = delete;
    PhotoEdit& operator=(const PhotoEdit&) = delete;

    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    // The editor stays on a panel with a photo: a first photo is taken back on the comic's screen only.
    bool ShowsInPanelEditor(bool) const override { return mOther && !mOther->empty(); }
    size_t keptBytes() const override { return mOther ? mOther->size() : 0; }

private:
    void Swap();

    std::shared_ptr<std::vector<uint8_t>> mOther;  // none: no photo
    Camera mCamera;
    KeptView mPicture;  // the other photo as a picture, while it is kept
};
