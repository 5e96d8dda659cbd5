#pragma once

#include <string>
#include <vector>

// Services registered with the real manager for as long as the object lives, to list many
// of them. They are never started. Each batch of creations or deletions goes through one
// manager connection, since under Wine each new connection costs milliseconds and a
// creation about one; but no connection stays open between batches: while a process holds
// one, Wine reuses it for that process's new connections, which would make the listings
// timed in the meantime cheaper than they are in Vesk.exe.
// Their key names begin with kBenchServicePrefix; the object first deletes any such service
// that a benchmark which did not end cleanly left behind.
class BenchServices {
public:
    // Throws std::runtime_error when the manager refuses the connection.
    BenchServices();
    ~BenchServices();
    BenchServices(const BenchServices&) = delete;
    BenchServices& operator=(const BenchServices&) = delete;

    // Registers more services until there are this many. Throws std::runtime_error when the
    // manager refuses one.
    void GrowTo(int count);
    int Count() const { return int(keyNames_.size()); }

private:
    std::string binaryPath_;
    std::vector<std::string> keyNames_;
};

inline constexpr char kBenchServicePrefix[] = "VeskBench_";

// Display names are this long, as the benchmark's figures are stated for.
inline constexpr size_t kBenchDisplayNameLength = 40;

// A display name of exactly kBenchDisplayNameLength characters, unique for the index.
std::string BenchDisplayName(int index);
