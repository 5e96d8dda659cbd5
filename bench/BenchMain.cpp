// The benchmark's entry: the figures by default, the child's part when started as one.
#include <cstdio>
#include <string>
#include <vector>

#include "BareLoopChild.h"
#include "BenchOptions.h"
#include "BenchRun.h"

int main(int argc, char** argv)
{
    const std::optional<CommandLine> command =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!command) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (command->role == BenchRole::BareLoopChild)
        return RunBareLoopChild();
    return RunBenchmark(command->options);
}
