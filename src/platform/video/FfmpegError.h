#pragma once
// FFmpeg's error codes as readable text.
#include <string>

namespace video {

// "what: FFmpeg's description of `code`".
std::string FfmpegError(const std::string& what, int code);
// Keeps FFmpeg's own chatter (encoder statistics) off the terminal; its errors still show.
void QuietFfmpegLog();

}  // namespace video
