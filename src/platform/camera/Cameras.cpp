/*
 * Holds one process-wide camera choice and turns it into device entries and open sources.
 * Configure checks and stores the selection text, devices() builds entries from it, and Open and
 * CanOpen pick the camera class by the entry's id. FallBackWhenUnavailable may rewrite the
 * selection, so it belongs after Configure and before the devices are listed, since a list already
 * taken keeps its old ids. The state has no lock, so a change must not overlap another call.
 */
#include "platform/camera/Cameras.h"

#include "platform/camera/FileCamera.h"
#include "platform/camera/SyntheticCamera.h"
#include "platform/camera/V4l2Camera.h"
#include "platform/engine/Debug.h"

namespace camera {

namespace {
struct State {
    std::string selection = Cameras::kAuto;
    int rotationAngle = 0;
    bool mirrored = false;
};
State& state() {
    static State s;
    return s;
}
bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}
}  // namespace

bool Cameras::IsValidSelection(std::string_view selection, std::string& error) {
    // Both prefixes are five characters long, so the size test demands something after them:
    // "file:" alone is refused, "file:a" passes. Only the form is checked here, not whether the
    // camera exists.
    const bool known = selection == kAuto || selection == kNone || selection == SyntheticCamera::kId ||
                       (StartsWith(selection, FileCamera::kPrefix) && selection.size() > 5) ||
                       (StartsWith(selection, "/dev/") && selection.size() > 5);
    if (!known) {
        error = "--camera takes auto, none, synthetic, file:PATH or a device such as /dev/video0, not '" +
                std::string(selection) + "'";
        return false;
    }
    return true;
}

bool Cameras::Configure(std::string_view selection, std::string& error) {
    if (!IsValidSelection(selection, error))
        return false;
    state().selection = std::string(selection);
    return true;
}

const std::string& Cameras::selection() {
    return state().selection;
}

bool Cameras::FallBackWhenUnavailable() {
    const std::string chosen = state().selection;
    const bool file = StartsWith(chosen, FileCamera::kPrefix);
    if (!file && !StartsWith(chosen, "/dev/"))
        return true;
    const std::vector<CameraDevice> list = devices();
    std::string error;
    // A file or device selection yields exactly one entry, so front() exists. The file source
    // opened here is discarded at once; only success or the reason counts.
    const bool opens = file ? FileCamera::Open(list.front(), error) != nullptr : V4l2Camera::Probe(list.front(), error);
    if (opens)
        return true;
    engine::Debug::LogWarning("Camera '" + chosen + "' cannot be used: " + error +
                              ". The app goes on with the synthetic camera.");
    state().selection = SyntheticCamera::kId;
    return false;
}

void Cameras::SetOrientation(int rotationAngle, bool verticallyMirrored) {
    // The remainder of a negative angle is negative in C++, hence the second step: -90 gives -90,
    // then 270, and 450 gives 90.
    state().rotationAngle = ((rotationAngle % 360) + 360) % 360;
    state().mirrored = verticallyMirrored;
}

std::vector<CameraDevice> Cameras::devices() {
    const std::string& s = state().selection;
    std::vector<CameraDevice> list;
    if (s == kNone) {
        return list;
    } else if (s == kAuto) {
        // The synthetic camera steps in only when no webcam is listed; a listed one that later
        // fails to open is not replaced.
        list = V4l2Camera::Devices();
        if (list.empty())
            list.push_back(SyntheticCamera::Device());
    } else if (s == SyntheticCamera::kId) {
        list.push_back(SyntheticCamera::Device());
    } else if (StartsWith(s, FileCamera::kPrefix)) {
        list.push_back(FileCamera::Device(s.substr(std::string_view(FileCamera::kPrefix).size())));
    } else {
        // Configure lets only "/dev/" paths get this far, and the path serves as both name and id.
        CameraDevice d;
        d.name = s;
        d.id = s;
        list.push_back(d);
    }
    for (CameraDevice& d : list) {
        d.rotationAngle = state().rotationAngle;
        d.verticallyMirrored = state().mirrored;
    }
    return list;
}

std::unique_ptr<CameraSource> Cameras::Open(const CameraDevice& device, CameraRequest request, std::string& error) {
    std::unique_ptr<CameraSource> source;
    // Cleared first so that a reason left from an earlier call is not reported for this one.
    error.clear();
    if (device.id == SyntheticCamera::kId)
        source = std::make_unique<SyntheticCamera>(device, request);
    else if (StartsWith(device.id, FileCamera::kPrefix))
        source = FileCamera::Open(device, error);
    else if (StartsWith(device.id, "/dev/"))
        source = V4l2Camera::Open(device, request, error);
    else
        error = "no such camera";
    if (!source)
        engine::Debug::LogWarning(CameraSource::UnavailableMessage(device.id, error));
    return source;
}

bool Cameras::CanOpen() {
    const auto list = devices();
    if (list.empty())
        return false;
    const CameraDevice& d = list.front();
    if (d.id == SyntheticCamera::kId)
        return true;
    // The reason is dropped, so this check itself logs nothing.
    std::string error;
    if (StartsWith(d.id, FileCamera::kPrefix))
        return FileCamera::Open(d, error) != nullptr;
    return V4l2Camera::Probe(d, error);
}

}  // namespace camera
