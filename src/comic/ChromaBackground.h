#pragma once
// A stock background for the green-screen camera.
#include <string>

struct ChromaBackground {
    std::string backgroundLocation;  // resource name under "Backgrounds/"
    std::string image;               // the picture file, relative to the content folder

    // The picture as a resource path for Resources::Load ("art/backgrounds/StockBackgroundA").
    std::string ImageResource() const {
        auto dot = image.rfind('.');
        return dot == std::string::npos ? image : image.substr(0, dot);
    }
};
