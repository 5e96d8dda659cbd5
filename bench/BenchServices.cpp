/*
 * Registers and removes services with the real service manager for the benchmark. The constructor
 * connects once and deletes every service whose key name begins with kBenchServicePrefix; GrowTo
 * connects once per call and creates numbered services until Count reaches its target, recording
 * each key name; the destructor connects again and deletes only the recorded names. Each function
 * holds its connection in a local ScHandle instead of a member, so none is kept between calls.
 */
#include "BenchServices.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

#include "ProgramFiles.h"
#include "ServiceManagerApi.h"

namespace {

SC_HANDLE OpenManagerOrThrow()
{
    const SC_HANDLE manager = ::OpenSCManagerA(nullptr, nullptr,
                                               SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE |
                                                   SC_MANAGER_ENUMERATE_SERVICE);
    if (!manager)
        throw std::runtime_error("OpenSCManagerA failed with error " +
                                 std::to_string(::GetLastError()));
    return manager;
}

// A first call with no buffer only asks for the size; the second fills the entries, with one entry
// to spare. If that second call fails, the empty list is returned and nothing gets deleted.
std::vector<std::string> KeyNamesStartingWith(SC_HANDLE manager, const char* prefix)
{
    DWORD needed = 0;
    DWORD returned = 0;
    DWORD resume = 0;
    ::EnumServicesStatusA(manager, SERVICE_WIN32, SERVICE_STATE_ALL, nullptr, 0, &needed, &returned,
                          &resume);
    std::vector<ENUM_SERVICE_STATUSA> entries(needed / sizeof(ENUM_SERVICE_STATUSA) + 1);
    resume = 0;
    std::vector<std::string> names;
    if (!::EnumServicesStatusA(manager, SERVICE_WIN32, SERVICE_STATE_ALL, entries.data(),
                               DWORD(entries.size() * sizeof(ENUM_SERVICE_STATUSA)), &needed,
                               &returned, &resume))
        return names;
    for (DWORD i = 0; i < returned; ++i) {
        const char* key = entries[i].lpServiceName;
        // Compares only the prefix's length: "VeskBench_12" matches, "VeskBench" does not.
        if (key && std::strncmp(key, prefix, std::strlen(prefix)) == 0)
            names.emplace_back(key);
    }
    return names;
}

void DeleteAll(SC_HANDLE manager, const std::vector<std::string>& keyNames)
{
    for (const std::string& keyName : keyNames) {
        const ScHandle service(SystemServiceManager(),
                               ::OpenServiceA(manager, keyName.c_str(), DELETE));
        // A service that cannot be opened with delete rights is skipped, so one stale name does
        // not stop the rest.
        if (service)
            ::DeleteService(service.get());
    }
}

// The test service's path, quoted as a service command line needs it. Never started here,
// but a path that exists keeps the registrations like the tests' own.
std::string TestServiceCommandLine()
{
    // Quoted so that a path containing spaces stays one program name in the service's command
    // line.
    std::string commandLine(1, '"');
    commandLine += PathBesideThisProgram("vesk_test_service.exe");
    commandLine += '"';
    return commandLine;
}

} // namespace

// For index 7, "Vesk benchmark service 7 " is 25 characters, padded with 15 'x' to 40; a longer
// text is cut to 40 instead.
std::string BenchDisplayName(int index)
{
    std::string name = "Vesk benchmark service " + std::to_string(index) + " ";
    name.resize(kBenchDisplayNameLength, 'x');
    return name;
}

BenchServices::BenchServices() : binaryPath_(TestServiceCommandLine())
{
    const ScHandle manager(SystemServiceManager(), OpenManagerOrThrow());
    DeleteAll(manager.get(), KeyNamesStartingWith(manager.get(), kBenchServicePrefix));
}

BenchServices::~BenchServices()
{
    // Opened with OpenSCManagerA directly rather than OpenManagerOrThrow, so the destructor does
    // not throw; it needs only connect rights, since deletion is asked of each service.
    const ScHandle manager(SystemServiceManager(),
                           ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
    DeleteAll(manager.get(), keyNames_);
}

void BenchServices::GrowTo(int count)
{
    const ScHandle manager(SystemServiceManager(), OpenManagerOrThrow());
    // Indexes follow Count, so keys are numbered from 1 without gaps: GrowTo(300) then
    // GrowTo(1500) creates VeskBench_301 to VeskBench_1500.
    while (Count() < count) {
        const int index = Count() + 1;
        const std::string keyName = kBenchServicePrefix + std::to_string(index);
        const ScHandle service(
            SystemServiceManager(),
            ::CreateServiceA(manager.get(), keyName.c_str(), BenchDisplayName(index).c_str(),
                             SERVICE_QUERY_STATUS, SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                             SERVICE_ERROR_NORMAL, binaryPath_.c_str(), nullptr, nullptr, nullptr,
                             nullptr, nullptr));
        // Services created before the failing one are already in keyNames_, so the destructor
        // still removes them.
        if (!service)
            throw std::runtime_error("CreateServiceA(\"" + keyName + "\") failed with error " +
                                     std::to_string(::GetLastError()));
        keyNames_.push_back(keyName);
    }
}
