/*
 * Turns the arguments after the program name into a role and a set of options, starting from the
 * full defaults; any argument not understood rejects the whole command line.
 */
#include "BenchOptions.h"

namespace {

BenchOptions QuickOptions()
{
    BenchOptions options;
    options.quick = true;
    options.runs = 3;
    options.registeredServiceCounts = {10};
    options.gridRowCounts = {500, 5000};
    options.stabilityEarlyRefreshes = 5;
    options.stabilityLateRefreshes = 15;
    return options;
}

} // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine command;
    for (const std::string& argument : arguments) {
        // "--quick" replaces the options wholesale, so giving it twice changes nothing, and it can
        // stand beside the child role's argument in either order.
        if (argument == "--quick")
            command.options = QuickOptions();
        else if (argument == kBareLoopArgument)
            command.role = BenchRole::BareLoopChild;
        else
            return std::nullopt;
    }
    return command;
}
