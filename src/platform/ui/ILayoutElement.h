#pragma once
// Something that reports how big it wants to be, for the layout groups and size fitters above it.
// Values below zero mean "no opinion"; among components of one object the highest priority with an opinion wins.
namespace ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, before the sizes along that axis are read.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
    // True for elements that take themselves out of their parent's layout.
    virtual bool ignoreLayout() const { return false; }
};

}  // namespace ui
