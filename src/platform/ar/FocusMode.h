#pragma once
// Focus modes of the AR camera: fixed, continuous auto-focus, one triggered auto-focus, infinity and macro.
namespace ar {

enum class FocusMode { Normal, ContinuousAuto, TriggerAuto, Infinity, Macro };

}  // namespace ar
