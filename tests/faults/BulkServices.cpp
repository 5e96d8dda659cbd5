/*
 * Registers count demand-start services under key names built from this process's id and an index,
 * and deletes them all on destruction, or at once when a creation fails. Key and display names sit
 * in parallel vectors in creation order, so index i of each belongs to the same service. All
 * creation and deletion goes through the one manager handle the constructor opens.
 */
#include "BulkServices.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TestServices.h"

namespace {

// Asks for the connect and create-service rights that the constructor's calls use; throws with the
// error when refused.
SC_HANDLE OpenManagerOrThrow()
{
    const SC_HANDLE manager =
        ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT | SC_MANAGER_CREATE_SERVICE);
    if (!manager)
        throw std::runtime_error("OpenSCManagerA failed with error " +
                                 std::to_string(::GetLastError()));
    return manager;
}

} // namespace

BulkServices::BulkServices(int count, std::size_t displayNameLength)
    : manager_(SystemServiceManager(), OpenManagerOrThrow())
{
    // The process id keeps the keys of test processes running side by side apart, as in
    // VeskBulk_4242_7.
    const std::string stem = "VeskBulk_" + std::to_string(::GetCurrentProcessId()) + "_";
    // Never started, so the binary only has to be a valid path.
    const std::string binaryPath = "\"" + PathBesideThisExecutable("vesk_test_service.exe") + "\"";
    for (int i = 0; i < count; ++i) {
        std::string keyName = stem + std::to_string(i);
        std::string displayName = "Vesk bulk " + std::to_string(i) + " ";
        // Pads with 'd' or cuts short: length 16 for index 3 turns "Vesk bulk 3 " into "Vesk bulk
        // 3 dddd".
        displayName.resize(displayNameLength, 'd');
        // The handle only proves the service was created and is dropped at the end of each pass;
        // deletion later reopens it by key name.
        const ScHandle service(
            SystemServiceManager(),
            ::CreateServiceA(manager_.get(), keyName.c_str(), displayName.c_str(),
                             SERVICE_QUERY_STATUS, SERVICE_WIN32_OWN_PROCESS,
                             SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, binaryPath.c_str(),
                             nullptr, nullptr, nullptr, nullptr, nullptr));
        if (!service) {
            // The error is saved first because the calls in DeleteAll overwrite the last error.
            const DWORD error = ::GetLastError();
            DeleteAll();
            throw std::runtime_error("CreateServiceA(\"" + keyName + "\") failed with error " +
                                     std::to_string(error));
        }
        // Names are kept only after a successful creation, so a failing constructor deletes just
        // what it did register.
        keyNames_.push_back(std::move(keyName));
        displayNames_.push_back(std::move(displayName));
    }
}

BulkServices::~BulkServices() { DeleteAll(); }

void BulkServices::DeleteAll()
{
    // Each failed deletion is reported without stopping the rest; clearing the vectors afterwards
    // makes a second call do nothing.
    for (const std::string& keyName : keyNames_) {
        const ScHandle service(SystemServiceManager(),
                               ::OpenServiceA(manager_.get(), keyName.c_str(), DELETE));
        if (!service || !::DeleteService(service.get()))
            ADD_FAILURE() << "could not delete \"" << keyName << "\": error " << ::GetLastError();
    }
    keyNames_.clear();
    displayNames_.clear();
}
