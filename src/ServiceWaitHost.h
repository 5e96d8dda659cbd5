#pragma once

#include <windows.h>

// What the paced wait of a start or stop needs from its surroundings: the progress bar it
// moves, the one-second sleep, the window messages it lets through after each second, the
// clock that bounds a stalled service, and whether the window wants to close. The window
// provides the real ones; tests script them so nothing really sleeps.
class ServiceWaitHost {
public:
    virtual ~ServiceWaitHost() = default;

    virtual void SetProgressMin(int value) = 0;
    virtual void SetProgressMax(int value) = 0;
    virtual void SetProgressPosition(int value) = 0;

    virtual void Sleep(DWORD milliseconds) = 0;
    virtual void ProcessMessages() = 0;
    virtual ULONGLONG NowMilliseconds() = 0;
    virtual bool CloseRequested() = 0;
};
