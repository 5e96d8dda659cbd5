#pragma once

#include <windows.h>

#include <functional>

#include "ControlSettings.h"

namespace ui {

class Component;
class Control;

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// How a control follows its parent's client area when the parent is resized.
enum class Align { None, Top, Bottom, Client };

// Everything a component needs to come to life from one row of a form definition.
struct CreateContext {
    HINSTANCE instance = nullptr;
    HWND parentWindow = nullptr;
    Control* parentControl = nullptr; // null when the parent is the form itself
    Bounds bounds;
    Align align = Align::None;
    bool visible = true;
    const ControlSettings& settings;
    HFONT font = nullptr;
    int id = 0;                                         // command and child-window id
    std::function<Component*(const char* name)> lookup; // another component of the form
};

// Anything a form definition lists: a control with a window, or a resource such as an
// image list.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Create(const CreateContext& context) = 0;
};

} // namespace ui
