#include "BareLoopChild.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchOptions.h"
#include "ChildProcess.h"
#include "Listings.h"
#include "ProgramFiles.h"
#include "Stopwatch.h"
#include "UnitServiceControl.h"

int RunBareLoopChild()
{
    // The process's first connection also binds advapi32 to the manager; the benchmark's own
    // process did that long before it times anything, so this one does it untimed as well.
    std::vector<TEnumeratedService> warmUp;
    EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, warmUp);

    size_t listed = 0;
    const double milliseconds = TimeMs([&] { listed = ListThroughServiceLayer(); });
    std::printf("%zu %.6f\n", listed, milliseconds);
    return 0;
}

ChildListing TimeBareLoopInChildProcess()
{
    const std::string output = RunForOutput(ThisProgramPath(), kBareLoopArgument);
    ChildListing result;
    unsigned long listed = 0;
    if (std::sscanf(output.c_str(), "%lu %lf", &listed, &result.milliseconds) != 2)
        throw std::runtime_error("the bare loop's child process answered \"" + output + "\"");
    result.listed = listed;
    return result;
}
