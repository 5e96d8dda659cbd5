#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ServiceManagerApi.h"

// Many demand-start services registered straight through CreateServiceA for the length of a
// test, none of them ever started, and all deleted again on destruction. Far quicker than
// one RegisteredService each, which is what makes thousands affordable.
class BulkServices {
public:
    // Display names are "Vesk bulk <i> " padded with 'd' to displayNameLength characters.
    // Throws std::runtime_error, having deleted what it registered, when the manager refuses.
    BulkServices(int count, std::size_t displayNameLength);
    ~BulkServices();
    BulkServices(const BulkServices&) = delete;
    BulkServices& operator=(const BulkServices&) = delete;

    const std::vector<std::string>& KeyNames() const { return keyNames_; }
    const std::vector<std::string>& DisplayNames() const { return displayNames_; }

private:
    void DeleteAll();

    ScHandle manager_;
    std::vector<std::string> keyNames_;
    std::vector<std::string> displayNames_;
};
