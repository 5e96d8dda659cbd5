#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

// Two ways of reading what a refresh reads, for every Win32 service in any state: the
// display name, the key name and the state.

// RefreshServiceList's own manager calls without the window: UnitServiceControl's
// EnumerateServiceDisplayNames once, then LookupServiceKeyName and QueryServiceState for
// each service, each call on a connection of its own. Returns for how many services it
// read a state.
size_t ListThroughServiceLayer();

// The least a listing can cost: one connection and one EnumServicesStatusExA that returns
// all three facts together. The block is sized beforehand, because Wine carries the whole
// block offered across to the manager and back, used or not.
class OneCallListing {
public:
    // Asks the manager how large the block must be now; not part of the timed call.
    void Prepare();
    // Returns how many services it listed.
    size_t Run();

private:
    std::vector<BYTE> block_;
};
