// The enumeration replies of the stand-in are what the enumeration tests rest on: here they
// are held to the real manager's layout and to the size the caller offered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScriptedServiceManager.h"

namespace {

// Fill byte for the whole block. Any byte past the offered size that no longer holds it was
// written by the enumeration.
constexpr unsigned char kCanary = 0xAB;

// A block with room to spare past the size offered, so that writes beyond it show.
class OfferedBlock {
public:
    // Room for the offered bytes rounded down to whole entries, plus eight more entries, so the
    // block always runs at least eight entries beyond the offered size.
    explicit OfferedBlock(DWORD offered)
        : offered_(offered), entries_(offered / sizeof(ENUM_SERVICE_STATUSA) + 8)
    {
        // Every byte is filled, the offered part included, so a pointer the enumeration never
        // wrote reads back as fill bytes and not as an address into the block.
        std::memset(entries_.data(), kCanary, entries_.size() * sizeof(ENUM_SERVICE_STATUSA));
    }

    ENUM_SERVICE_STATUSA* data() { return entries_.data(); }
    DWORD offered() const { return offered_; }
    const ENUM_SERVICE_STATUSA& operator[](std::size_t i) const { return entries_[i]; }

    // True only for addresses in the first offered_ bytes. A string written into the spare room
    // past them counts as outside.
    bool inside(const char* text) const
    {
        const char* begin = reinterpret_cast<const char*>(entries_.data());
        return text >= begin && text < begin + offered_;
    }
    bool untouchedPastOffered() const
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(entries_.data());
        const std::size_t total = entries_.size() * sizeof(ENUM_SERVICE_STATUSA);
        // Scans from the first byte past the offered size to the end of the vector.
        for (std::size_t i = offered_; i < total; ++i) {
            if (bytes[i] != kCanary)
                return false;
        }
        return true;
    }

private:
    DWORD offered_;
    std::vector<ENUM_SERVICE_STATUSA> entries_;
};

// SetUp adds the services in the order a, b, c, which the paging expectations rely on. It also
// opens a manager handle holding only the enumerate right.
class ScriptedServiceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scm.add("a", "Alpha");
        scm.add("b", "Bravo");
        scm.add("c", "Charlie");
        manager = scm.OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE);
        ASSERT_NE(manager, nullptr);
    }

    // The three counters are fixture members, so a second call picks up the resume value the first
    // call left.
    BOOL enumerate(OfferedBlock& block)
    {
        return scm.EnumServicesStatusA(manager, SERVICE_WIN32, SERVICE_STATE_ALL, block.data(),
                                       block.offered(), &needed, &returned, &resume);
    }

    // "a" "Alpha" and "b" "Bravo": two characters and six, terminators included.
    static constexpr DWORD kEntryWithNames = sizeof(ENUM_SERVICE_STATUSA) + 2 + 6;

    ScriptedServiceManager scm;
    SC_HANDLE manager = nullptr;
    DWORD needed = 0;
    DWORD returned = 0;
    DWORD resume = 0;
};

TEST_F(ScriptedServiceManagerTest, PagesLikeWindowsInsideTheSizeOffered)
{
    // Room for exactly "a" and "b" with their names, so the third entry cannot fit.
    OfferedBlock firstPage(2 * kEntryWithNames);
    EXPECT_FALSE(enumerate(firstPage));
    EXPECT_EQ(scm.GetLastError(), DWORD(ERROR_MORE_DATA));
    EXPECT_EQ(returned, 2u);
    EXPECT_EQ(resume, 2u);
    // needed covers only what is left: "c" takes 2 bytes and "Charlie" takes 8, terminators
    // included.
    EXPECT_EQ(needed, sizeof(ENUM_SERVICE_STATUSA) + 2 + 8);
    EXPECT_TRUE(firstPage.untouchedPastOffered());
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(firstPage.inside(firstPage[i].lpServiceName));
        EXPECT_TRUE(firstPage.inside(firstPage[i].lpDisplayName));
    }
    EXPECT_STREQ(firstPage[0].lpDisplayName, "Alpha");
    EXPECT_STREQ(firstPage[1].lpServiceName, "b");

    // Continues from resume 2. The 1000 bytes hold the last entry, and resume goes back to 0 once
    // nothing remains.
    OfferedBlock lastPage(1000);
    EXPECT_TRUE(enumerate(lastPage));
    EXPECT_EQ(returned, 1u);
    EXPECT_EQ(resume, 0u);
    EXPECT_STREQ(lastPage[0].lpDisplayName, "Charlie");
    EXPECT_TRUE(lastPage.inside(lastPage[0].lpDisplayName));
}

TEST_F(ScriptedServiceManagerTest, AnswersLikeWineWithEntriesItNeverFilled)
{
    scm.answerEnumeration(ScriptedServiceManager::Enumeration::WineShortBuffer);
    // A value the reply must leave as it is in this mode.
    resume = 77;

    // Every entry fits, but only the first one's names.
    OfferedBlock namesShort(3 * sizeof(ENUM_SERVICE_STATUSA) + 2 + 6);
    // returned counts all three entries even though the second and third got no names, and needed
    // stays 0.
    EXPECT_FALSE(enumerate(namesShort));
    EXPECT_EQ(scm.GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(returned, 3u);
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(resume, 77u);
    EXPECT_TRUE(namesShort.untouchedPastOffered());
    EXPECT_STREQ(namesShort[0].lpDisplayName, "Alpha");
    EXPECT_TRUE(namesShort.inside(namesShort[0].lpDisplayName));
    // The names of the second and third entries point outside the offered bytes, so those entries
    // were never filled.
    EXPECT_FALSE(namesShort.inside(namesShort[1].lpDisplayName));
    EXPECT_FALSE(namesShort.inside(namesShort[2].lpServiceName));

    // Not even room for the entries.
    OfferedBlock entriesShort(2 * sizeof(ENUM_SERVICE_STATUSA));
    // Two entries' room is less than the three entries alone. needed must cover all three entries
    // with every name: 2+6, 2+6 and 2+8 bytes.
    EXPECT_FALSE(enumerate(entriesShort));
    EXPECT_EQ(scm.GetLastError(), DWORD(ERROR_MORE_DATA));
    EXPECT_EQ(returned, 3u);
    EXPECT_GE(needed, 3 * sizeof(ENUM_SERVICE_STATUSA) + 2 + 6 + 2 + 6 + 2 + 8);
    EXPECT_EQ(resume, 77u);
    EXPECT_TRUE(entriesShort.untouchedPastOffered());
    // The first entry lies within the offered bytes, yet its name pointer does not point into
    // them.
    EXPECT_FALSE(entriesShort.inside(entriesShort[0].lpDisplayName));
}

} // namespace
