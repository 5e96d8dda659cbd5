#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "Component.h"
#include "Form.h"
#include "StringGrid.h"
#include "ToolBar.h"

namespace ui {

// One row of a form definition: a component, where it sits, its settings and the handlers
// its events run. FormClass is the form whose fields and methods the row names.
template <class FormClass>
struct ControlDefinition {
    const char* name = "";
    Component& (*field)(FormClass&) = nullptr;
    const char* parent = nullptr; // another row's name; null for the form itself
    Bounds bounds{};
    Align align = Align::None;
    bool visible = true;
    ControlSettings settings;
    void (FormClass::*onClick)() = nullptr;
    void (FormClass::*onDrawCell)(int col, int row, const RECT& rect, UINT state) = nullptr;
    void (FormClass::*onKeyPress)(std::string& key) = nullptr;
};

template <class FormClass>
struct FormDefinition {
    FormSettings window;
    void (FormClass::*onCreate)() = nullptr;
    void (FormClass::*onActivate)() = nullptr;
    void (FormClass::*onClose)() = nullptr;
    const char* activeControl = nullptr; // the control that takes the focus
    std::vector<ControlDefinition<FormClass>> controls;
};

template <class Member>
struct MemberOwner;
template <class Owner, class Type>
struct MemberOwner<Type Owner::*> {
    using type = Owner;
};

// Names a form's field in a definition row: Field<&TMyForm::Button1>.
template <auto Member>
Component& Field(typename MemberOwner<decltype(Member)>::type& form)
{
    return form.*Member;
}

// Creates the form's window and every component of the definition in order, binds the
// events to their handlers, and finally runs the creation handler, before the window shows.
template <class FormClass>
void BuildForm(FormClass& form, const FormDefinition<FormClass>& definition, HINSTANCE instance)
{
    form.CreateWindowFrom(definition.window, instance);

    std::map<std::string, Component*> byName;
    auto lookup = [&byName](const char* name) -> Component* {
        const auto found = byName.find(name);
        return found == byName.end() ? nullptr : found->second;
    };
    int nextId = 100;
    for (const ControlDefinition<FormClass>& row : definition.controls) {
        Component& component = row.field(form);
        auto* parent = row.parent ? dynamic_cast<Control*>(lookup(row.parent)) : nullptr;
        component.Create(CreateContext{
            .instance = instance,
            .parentWindow = parent ? parent->hwnd() : form.hwnd(),
            .parentControl = parent,
            .bounds = row.bounds,
            .align = row.align,
            .visible = row.visible,
            .settings = row.settings,
            .font = form.font(),
            .id = nextId++,
            .lookup = lookup,
        });
        byName[row.name] = &component;
        if (row.align != Align::None)
            form.AddAlignedControl(dynamic_cast<Control&>(component));

        if (row.onClick)
            dynamic_cast<ToolButton&>(component).onClick = [&form, h = row.onClick] { (form.*h)(); };
        if (row.onDrawCell)
            dynamic_cast<StringGrid&>(component).onDrawCell =
                [&form, h = row.onDrawCell](int col, int r, const RECT& rect, UINT state) {
                    (form.*h)(col, r, rect, state);
                };
        if (row.onKeyPress)
            dynamic_cast<StringGrid&>(component).onKeyPress =
                [&form, h = row.onKeyPress](std::string& key) { (form.*h)(key); };
    }

    if (definition.activeControl)
        form.SetActiveControl(dynamic_cast<Control*>(lookup(definition.activeControl)));
    if (definition.onActivate)
        form.onActivate = [&form, h = definition.onActivate] { (form.*h)(); };
    if (definition.onClose)
        form.onClose = [&form, h = definition.onClose] { (form.*h)(); };
    form.Realign();
    if (definition.onCreate)
        (form.*definition.onCreate)();
}

} // namespace ui
