#pragma once
// Writes a small lossless video for the file-camera tests: frame k is one flat grey of brightness 30 + 50 k.
#include <filesystem>

bool WriteGreyVideo(const std::filesystem::path& file, int width, int height, int frames, int fps);
