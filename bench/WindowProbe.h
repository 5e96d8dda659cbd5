#pragma once

#include <windows.h>

// Looks at another process's windows from outside, as far as the platform lets one see
// whether a window is up and has finished painting.

// A visible top-level window of this class that the process owns; null while there is none.
HWND FindShownWindow(DWORD processId, const char* className);

// The first list view inside the window; null when it has none yet.
HWND FindListView(HWND window);

// How many items the list view holds; -1 when its thread did not answer within the time.
// The thread answers only between messages, so this also waits out a refresh in progress.
int ListItemCount(HWND listView, DWORD timeoutMs);

// True when neither the window nor any visible window inside it waits to be painted.
bool NothingLeftToPaint(HWND window);

// True when the window's thread took a message and answered within the time: it was
// back in its message loop.
bool AnswersWithin(HWND window, DWORD timeoutMs);
