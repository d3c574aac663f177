#pragma once
// The read-only view of a sticker of the sticker library.
#include <string>

#include "comic/EStickerList.h"

class ISticker {
public:
    virtual ~ISticker() = default;
    virtual const std::string& ID() const = 0;
    virtual const std::string& Name() const = 0;
    virtual const std::string& StickerImage() const = 0;  // resource path of the picture drawn on the panel
    virtual const std::string& Thumbnail() const = 0;     // resource path of the picture on the button
    virtual EStickerList Type() const = 0;
};
