/*
 * Sleeps a tenth of each wait for real but advances its clock by the whole wait.
 */
#include "AcceleratedPacer.h"

void AcceleratedPacer::Sleep(DWORD milliseconds)
{
    ::Sleep(milliseconds / kSpeedUp);
    now_ += milliseconds;
}

void AcceleratedPacer::ProcessMessages()
{
    application_.ProcessMessages();
    if (duringWait)
        duringWait();
}
