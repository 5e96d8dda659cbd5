/*
 * Builds and drives the window-test fixture. Each test gets a fresh application and a form that
 * runs on the fixture's scripted environment, plus helpers that pump and paint the queue.
 * CreateForm links the form's callbacks to fixture fields through lambdas that capture this, so a
 * test can change those fields after the form exists. StatusBarPaintLog subclasses the status bar
 * to record each text it paints. The destructor drops the form before settling, so its teardown
 * messages are handled while the application is still alive.
 */
#include "WindowFixture.h"

#include <commctrl.h>

#include "UserTexts.h"

StatusBarPaintLog::StatusBarPaintLog(HWND statusBar) : statusBar_(statusBar)
{
    ::SetWindowSubclass(statusBar_, Subclass, 7, DWORD_PTR(this));
}

StatusBarPaintLog::~StatusBarPaintLog() { ::RemoveWindowSubclass(statusBar_, Subclass, 7); }

LRESULT CALLBACK StatusBarPaintLog::Subclass(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    if (message == WM_PAINT) {
        // Wine answers SB_GETTEXT for the simple text at index 0, not at SB_SIMPLEID.
        char text[512] = {};
        ::SendMessageA(hwnd, SB_GETTEXTA, 0, LPARAM(text));
        auto& painted = reinterpret_cast<StatusBarPaintLog*>(self)->painted_;
        // A repaint of an unchanged text adds no second entry.
        if (painted.empty() || painted.back() != text)
            painted.emplace_back(text);
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

WindowTest::WindowTest()
{
    application.Initialize();
    application.SetTitle(texts::kApplicationTitle);
}

WindowTest::~WindowTest()
{
    form.reset();
    Settle();
}

TFormSControl& WindowTest::CreateForm()
{
    const FormEnvironment environment{
        .serviceManager = scm,
        .pacer = pacer,
        .workArea = [this] { return workArea; },
        .fileVersionMS = [this] { return fileVersionMS; },
        .messageBox =
            [this](const char* text, const char* caption, UINT style) {
                messageBoxes.push_back({text, caption, style});
                if (whileMessageBoxOpen)
                    whileMessageBoxOpen();
            },
        .closeMessageBoxes = [this] { ++messageBoxesClosed; },
        .frameInsets = frameInsetsReader ? frameInsetsReader
                                         : [this](HWND) { return frameInsets; },
        .highContrast = [this] { return highContrast; },
    };
    form = std::make_unique<TFormSControl>(application, environment);
    form->Create(::GetModuleHandleA(nullptr));
    return *form;
}

void WindowTest::ShowForm()
{
    ::ShowWindow(form->hwnd(), SW_SHOWNORMAL);
    Settle();
}

void WindowTest::Settle()
{
    application.ProcessMessages();
    // The repaint sits between two message pumps, so paint-time handlers run and their follow-up
    // messages are handled before the test checks.
    if (form && form->hwnd())
        ::RedrawWindow(form->hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    application.ProcessMessages();
}

void WindowTest::Uncover()
{
    // Unlike Settle, this marks everything invalid first, so every child repaints even when
    // nothing changed.
    if (form && form->hwnd())
        ::RedrawWindow(form->hwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    application.ProcessMessages();
}

ScriptedServiceManager::Service& WindowTest::AddService(const std::string& key,
                                                        const std::string& display, DWORD state)
{
    ScriptedServiceManager::Service& service = scm.add(key, display);
    service.status = MakeStatus(state);
    return service;
}
