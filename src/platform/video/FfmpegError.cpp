/*
 * Turns FFmpeg's numeric error codes into messages and limits FFmpeg's log, for the whole process,
 * to errors.
 */
#include "platform/video/FfmpegError.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace video {

std::string FfmpegError(const std::string& what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return what + ": " + text;
}

void QuietFfmpegLog() {
    av_log_set_level(AV_LOG_ERROR);
}

}  // namespace video
