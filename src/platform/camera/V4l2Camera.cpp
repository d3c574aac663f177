/*
 * Streams pictures from a Video4Linux webcam through buffers mapped from the driver. Opening
 * settles size, format and rate, queues the buffers, starts the stream and last of all starts a
 * worker thread. The worker waits for a filled buffer, converts it into a frame of its own,
 * publishes that and hands the buffer back. The descriptor, buffer list, pixel format and stride
 * are set before the worker starts and stay unchanged while it runs, so it reads them without a
 * lock. Stopping joins the worker before the stream and buffers go away.
 */
#include "platform/camera/V4l2Camera.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/engine/Debug.h"

namespace camera {

namespace {
int Ioctl(int fd, unsigned long request, void* arg) {
    int rc;
    // A signal can interrupt the call before it has done anything; that is no failure, so it is
    // tried again.
    do {
        rc = v4l2_ioctl(fd, request, arg);
    } while (rc < 0 && errno == EINTR);
    return rc;
}

bool IsCaptureDevice(int fd, std::string& card) {
    v4l2_capability cap{};
    if (Ioctl(fd, VIDIOC_QUERYCAP, &cap) < 0)
        return false;
    // `capabilities` covers the whole device, device_caps just this node. A webcam often has a
    // second node for metadata, which would otherwise pass as a camera.
    const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    card = reinterpret_cast<const char*>(cap.card);
    return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

// The sizes the device offers in `format`; a stepwise range contributes the request clamped into it.
std::vector<FrameSize> SizesOf(int fd, uint32_t format, FrameSize requested) {
    std::vector<FrameSize> sizes;
    v4l2_frmsizeenum e{};
    e.pixel_format = format;
    // The driver ends the list by failing the call for the first index past the end.
    for (e.index = 0; Ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &e) == 0; ++e.index) {
        if (e.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            sizes.push_back({int(e.discrete.width), int(e.discrete.height)});
        } else {
            const auto& s = e.stepwise;
            auto fit = [](int v, uint32_t lo, uint32_t hi, uint32_t step) {
                v = std::clamp(v, int(lo), int(hi));
                // Rounds down to a size on the device's grid: 645 with a minimum of 160 and a step
                // of 16 gives 160 + 30 * 16 = 640.
                return step > 1 ? int(lo + (uint32_t(v) - lo) / step * step) : v;
            };
            sizes.push_back({fit(requested.width, s.min_width, s.max_width, s.step_width),
                             fit(requested.height, s.min_height, s.max_height, s.step_height)});
            // A stepwise entry describes the whole range, so no further entries follow.
            break;
        }
    }
    return sizes;
}

// The formats we convert that the device offers, motion JPEG first (webcams reach their full frame rate in it).
std::vector<uint32_t> UsableFormats(int fd) {
    bool mjpeg = false, yuyv = false;
    v4l2_fmtdesc f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (f.index = 0; Ioctl(fd, VIDIOC_ENUM_FMT, &f) == 0; ++f.index) {
        mjpeg |= f.pixelformat == V4L2_PIX_FMT_MJPEG || f.pixelformat == V4L2_PIX_FMT_JPEG;
        yuyv |= f.pixelformat == V4L2_PIX_FMT_YUYV;
    }
    // The order matters: Open takes the first format that offers the chosen size.
    std::vector<uint32_t> out;
    if (mjpeg)
        out.push_back(V4L2_PIX_FMT_MJPEG);
    if (yuyv)
        out.push_back(V4L2_PIX_FMT_YUYV);
    return out;
}

// Opens a device node without libv4l2's own format emulation, so that only formats we convert are seen.
int OpenDevice(const std::string& path) {
    // Non-blocking, so that taking a buffer when none is ready returns EAGAIN instead of holding
    // up the worker. O_CLOEXEC keeps the camera from staying open in child processes.
    const int raw = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (raw < 0)
        return -1;
    const int fd = v4l2_fd_open(raw, V4L2_DISABLE_CONVERSION);
    // libv4l2 takes over the descriptor only on success; after a failure it is still ours to
    // close.
    if (fd < 0)
        ::close(raw);
    return fd;
}
}  // namespace

std::vector<CameraDevice> V4l2Camera::Devices() {
    std::vector<std::string> nodes;
    std::error_code ec;
    // With an error code, a /dev that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("video", 0) == 0 && name.size() > 5 &&
            std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            nodes.push_back(entry.path().string());
    }
    // Shorter names first gives numeric order: video2 comes before video10, which plain text order
    // would reverse.
    std::sort(nodes.begin(), nodes.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::vector<CameraDevice> devices;
    for (const std::string& node : nodes) {
        const int fd = OpenDevice(node);
        // A node that cannot be opened, for example for lack of permission, is left out without a
        // message.
        if (fd < 0)
            continue;
        std::string card;
        if (IsCaptureDevice(fd, card)) {
            if (UsableFormats(fd).empty()) {
                engine::Debug::Log("Camera '" + node + "' (" + card + ") skipped: it offers neither YUYV nor MJPEG");
            } else {
                CameraDevice d;
                d.name = card;
                d.id = node;
                devices.push_back(d);
            }
        }
        v4l2_close(fd);
    }
    return devices;
}

// Checks the node without setting a format or streaming. The result is read from `error`, so
// callers must pass it in empty.
bool V4l2Camera::Probe(const CameraDevice& device, std::string& error) {
    const int fd = OpenDevice(device.id);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::string card;
    if (!IsCaptureDevice(fd, card))
        error = "it is not a video capture device";
    else if (UsableFormats(fd).empty())
        error = "it offers neither YUYV nor MJPEG";
    v4l2_close(fd);
    return error.empty();
}

std::unique_ptr<V4l2Camera> V4l2Camera::Open(CameraDevice device, CameraRequest request, std::string& error) {
    // From here on `cam` owns whatever has been acquired, so each early return cleans up through
    // the destructor.
    std::unique_ptr<V4l2Camera> cam(new V4l2Camera(device));
    cam->mFd = OpenDevice(device.id);
    if (cam->mFd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    std::string card;
    if (!IsCaptureDevice(cam->mFd, card)) {
        error = "it is not a video capture device";
        return nullptr;
    }
    const FrameSize wanted{request.width, request.height};
    // Keeps the format order of UsableFormats, with the sizes alongside in `sizes` for the search.
    std::vector<std::pair<FrameSize, uint32_t>> offered;
    std::vector<FrameSize> sizes;
    for (uint32_t format : UsableFormats(cam->mFd)) {
        for (const FrameSize& s : SizesOf(cam->mFd, format, wanted)) {
            offered.push_back({s, format});
            sizes.push_back(s);
        }
    }
    const FrameSize best = CameraFormats::NearestSize(sizes, wanted);
    // The preferred format among those that offer the chosen size.
    for (const auto& [size, format] : offered) {
        if (size == best) {
            cam->mPixelFormat = format;
            break;
        }
    }
    // Still zero when no format was usable or no size matched.
    if (!cam->mPixelFormat) {
        error = "it offers neither YUYV nor MJPEG";
        return nullptr;
    }

    v4l2_format fmt{};
    fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    fmt.fmt.pix.width = uint32_t(best.width);
    fmt.fmt.pix.height = uint32_t(best.height);
    fmt.fmt.pix.pixelformat = cam->mPixelFormat;
    fmt.fmt.pix.field = V4L2_FIELD_NONE;
    if (Ioctl(cam->mFd, VIDIOC_S_FMT, &fmt) < 0) {
        error = std::string("it refuses the picture format (") + std::strerror(errno) + ")";
        return nullptr;
    }
    // The driver may change the request and writes back what it really set, so everything below
    // uses `fmt` and not `best`.
    cam->mPixelFormat = fmt.fmt.pix.pixelformat;
    // YUYV takes two bytes a pixel, so without a row length from the driver a width of 640 gives
    // 1280. Convert ignores the stride for JPEG.
    cam->mStride = int(fmt.fmt.pix.bytesperline ? fmt.fmt.pix.bytesperline : fmt.fmt.pix.width * 2);
    int fps = std::clamp(request.frameRate, 1, 120);
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The driver wants the time per frame, so the rate goes in as a fraction: 30 frames a second
    // is 1/30.
    parm.parm.capture.timeperframe = {1, uint32_t(fps)};
    // The driver may pick another interval: 1/15 gives 15, and 1001/30000 gives 29 because the
    // division drops the fraction. If the call fails, the requested rate stands.
    if (Ioctl(cam->mFd, VIDIOC_S_PARM, &parm) == 0 && parm.parm.capture.timeperframe.numerator > 0)
        fps = int(parm.parm.capture.timeperframe.denominator / parm.parm.capture.timeperframe.numerator);
    cam->SetFormat(int(fmt.fmt.pix.width), int(fmt.fmt.pix.height), std::max(fps, 1));

    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver may grant another number than asked. Two is the least accepted, so one can fill
    // while the other is converted.
    if (Ioctl(cam->mFd, VIDIOC_REQBUFS, &req) < 0 || req.count < 2) {
        error = "it cannot share capture buffers";
        return nullptr;
    }
    for (uint32_t i = 0; i < req.count; ++i) {
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        buf.index = i;
        if (Ioctl(cam->mFd, VIDIOC_QUERYBUF, &buf) < 0) {
            error = "it cannot share capture buffers";
            return nullptr;
        }
        void* start = v4l2_mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, cam->mFd, buf.m.offset);
        if (start == MAP_FAILED) {
            error = "its capture buffers cannot be mapped";
            return nullptr;
        }
        // Recorded before it is queued, so that a failure in the next call still unmaps it.
        cam->mBuffers.push_back({start, buf.length});
        // Buffers are queued before streaming starts, so the driver has somewhere to put the first
        // pictures.
        if (Ioctl(cam->mFd, VIDIOC_QBUF, &buf) < 0) {
            error = "it refuses capture buffers";
            return nullptr;
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(cam->mFd, VIDIOC_STREAMON, &type) < 0) {
        error = std::string("it does not start streaming (") + std::strerror(errno) + ")";
        return nullptr;
    }
    // If this fails, mWake is -1: poll ignores negative descriptors, and the worker then notices a
    // stop at its next timeout, within 200 ms.
    cam->mWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    V4l2Camera* raw = cam.get();
    // Started last, when all it reads is in place. The plain pointer stays valid because the
    // destructor joins the thread.
    cam->mWorker = std::thread([raw] { raw->Capture(); });
    return cam;
}

// Stop comes first, since the worker may still be reading a mapped buffer.
V4l2Camera::~V4l2Camera() {
    Stop();
    for (const Buffer& b : mBuffers)
        v4l2_munmap(b.start, b.length);
    if (mFd >= 0)
        v4l2_close(mFd);
    if (mWake >= 0)
        ::close(mWake);
}

// Must not be called from the worker, which would then wait for itself. A second call, such as the
// destructor's after an explicit Stop, returns at once.
void V4l2Camera::Stop() {
    if (mStopped)
        return;
    mStopped = true;
    // Set before the wake-up, so the worker finds the flag when poll returns.
    mStopping.store(true);
    if (mWake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(mWake, &one, sizeof one);
    }
    // There is no thread to join when Open failed before starting it.
    if (mWorker.joinable())
        mWorker.join();
    if (mFd >= 0) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Ioctl(mFd, VIDIOC_STREAMOFF, &type);
    }
}

void V4l2Camera::Capture() {
    // Longest wait for a frame before the camera counts as gone.
    constexpr int kSilenceMs = 5000;
    int silentMs = 0;
    while (!mStopping.load()) {
        pollfd fds[2] = {{mFd, POLLIN, 0}, {mWake, POLLIN, 0}};
        const int rc = ::poll(fds, 2, 200);
        // Checked right after the wait, so a wake-up through mWake is not taken for a picture.
        if (mStopping.load())
            return;
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) {
            MarkLost("it was disconnected");
            return;
        }
        if (rc == 0) {
            // Only waits in a row count: 25 timeouts of 200 ms make the five seconds, and any
            // other wake-up starts the count again.
            silentMs += 200;
            if (silentMs >= kSilenceMs) {
                MarkLost("it sent no picture for five seconds");
                return;
            }
            continue;
        }
        silentMs = 0;
        v4l2_buffer buf{};
        buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buf.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(mFd, VIDIOC_DQBUF, &buf) < 0) {
            // Poll can report a buffer that is not there after all, so the loop just waits again.
            if (errno == EAGAIN)
                continue;
            MarkLost(errno == ENODEV ? "it was disconnected" : std::strerror(errno));
            return;
        }
        // A buffer the driver marks as damaged is not shown, but it still goes back below;
        // otherwise the driver would run out of buffers.
        if (!(buf.flags & V4L2_BUF_FLAG_ERROR) && buf.index < mBuffers.size())
            Convert(mBuffers[buf.index], buf.bytesused);
        if (Ioctl(mFd, VIDIOC_QBUF, &buf) < 0) {
            MarkLost("it was disconnected");
            return;
        }
    }
}

// Runs on the worker while the buffer is out of the driver's queue, so the bytes do not change
// underneath. Returning early publishes nothing, and the previous frame stays the newest.
void V4l2Camera::Convert(const Buffer& buffer, size_t used) {
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer.start);
    auto frame = AcquireFrame(width(), height());
    if (mPixelFormat == V4L2_PIX_FMT_YUYV) {
        // A short transfer would make the conversion read stale rows. At 640 x 480 with a stride
        // of 1280, 614400 bytes are needed.
        if (used < size_t(mStride) * height())
            return;
        CameraFormats::YuyvToFrame(bytes, mStride, *frame);
    } else {
        // The length is limited to the mapping, and a picture of another size than the one
        // announced is dropped too.
        std::string error;
        // A damaged picture is dropped; the next one usually decodes.
        if (!CameraFormats::MjpegToFrame({bytes, std::min(used, buffer.length)}, *frame, error) ||
            frame->width != width() || frame->height != height())
            return;
    }
    Publish(std::move(frame));
}

// False when the camera is gone or has no such control. Continuous focus is switched off before a
// single run is triggered. That trigger's own result is ignored, so true only means that the mode
// was set.
bool V4l2Camera::SetFocusMode(FocusMode mode) {
    if (mFd < 0 || lost())
        return false;
    v4l2_control automatic{V4L2_CID_FOCUS_AUTO, mode == FocusMode::Continuous ? 1 : 0};
    if (Ioctl(mFd, VIDIOC_S_CTRL, &automatic) < 0)
        return false;
    if (mode == FocusMode::Triggered) {
        v4l2_control start{V4L2_CID_AUTO_FOCUS_START, 1};
        Ioctl(mFd, VIDIOC_S_CTRL, &start);
    }
    return true;
}

}  // namespace camera
