#pragma once
// Something that sets rect sizes and positions during a layout rebuild: a group drives its children, a
// self controller (a size fitter) drives its own rect. Self controllers run before groups on one object.
namespace ui {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool isSelfController() const { return false; }
    virtual bool isLayoutGroup() const { return false; }
};

}  // namespace ui
