/*
 * Reads a 32-bit PE executable and reports what the loader takes from it: the DLLs named by its
 * import and delay-load tables, and its load configuration's sizes and DependentLoadFlags.
 * ImageFile reads the whole file at once, checks the DOS and NT signatures, and keeps the NT
 * headers. Every later read goes through At, which copies a structure out of the bytes after a
 * bounds check, and OffsetOf, which turns an image-relative address into a file offset through the
 * section table. ReadPeImageFacts builds one ImageFile and reads each directory in turn; any
 * structure that runs past the file's end throws std::runtime_error.
 */
#include "PeImage.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// The load configuration's fields up to and including DependentLoadFlags.
constexpr DWORD kDependentLoadFlagsOffset = 54;

class ImageFile {
public:
    explicit ImageFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            throw std::runtime_error("cannot read " + path);
        bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        const auto dos = At<IMAGE_DOS_HEADER>(0);
        if (dos.e_magic != IMAGE_DOS_SIGNATURE)
            throw std::runtime_error(path + " is no executable");
        // e_lfanew is signed; a negative value turns into a huge offset here, which At then
        // rejects.
        headersAt_ = DWORD(dos.e_lfanew);
        headers_ = At<IMAGE_NT_HEADERS32>(headersAt_);
        if (headers_.Signature != IMAGE_NT_SIGNATURE ||
            headers_.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
            throw std::runtime_error(path + " is no 32-bit executable");
    }

    template <typename T>
    T At(DWORD offset) const
    {
        // Two comparisons so that offset plus sizeof(T) can never overflow: with 100 bytes, offset
        // 96 and an 8-byte T, 100 - 96 = 4 < 8 and it throws.
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T))
            throw std::runtime_error("the executable ends inside a structure");
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof(T));
        return value;
    }

    // The file offset of an address relative to the image's base.
    DWORD OffsetOf(DWORD rva) const
    {
        // The section table starts right after the optional header, at the size the file header
        // gives it rather than sizeof the structure.
        const DWORD sections = headersAt_ + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                               headers_.FileHeader.SizeOfOptionalHeader;
        for (WORD i = 0; i < headers_.FileHeader.NumberOfSections; ++i) {
            const auto section =
                At<IMAGE_SECTION_HEADER>(sections + i * sizeof(IMAGE_SECTION_HEADER));
            // Only a section's raw data counts. With VirtualAddress 0x1000 and PointerToRawData
            // 0x400, rva 0x1234 maps to 0x634; an address in a zero-filled tail past SizeOfRawData
            // is in no section.
            if (rva >= section.VirtualAddress &&
                rva < section.VirtualAddress + section.SizeOfRawData)
                return rva - section.VirtualAddress + section.PointerToRawData;
        }
        throw std::runtime_error("an address lies in no section");
    }

    std::string TextAt(DWORD rva) const
    {
        const DWORD offset = OffsetOf(rva);
        // The name runs to the first NUL, or to the end of the file if there is none.
        const auto end = std::find(bytes_.begin() + offset, bytes_.end(), '\0');
        return std::string(bytes_.begin() + offset, end);
    }

    IMAGE_DATA_DIRECTORY Directory(int index) const
    {
        return headers_.OptionalHeader.DataDirectory[index];
    }

private:
    std::vector<char> bytes_;
    DWORD headersAt_ = 0;
    IMAGE_NT_HEADERS32 headers_{};
};

// Walks a table of descriptors that ends with an all-zero one, taking each one's DLL name.
template <typename Descriptor, typename NameOf>
std::vector<std::string> DllNames(const ImageFile& image, IMAGE_DATA_DIRECTORY directory,
                                  NameOf nameOf)
{
    std::vector<std::string> names;
    // A zero address means the image has no such table, so the list is empty.
    if (directory.VirtualAddress == 0)
        return names;
    for (DWORD at = image.OffsetOf(directory.VirtualAddress);; at += sizeof(Descriptor)) {
        const auto descriptor = image.At<Descriptor>(at);
        // The end is recognised by the name field alone; the loop only ever stops here, or when At
        // throws past the file's end.
        if (nameOf(descriptor) == 0)
            return names;
        names.push_back(image.TextAt(nameOf(descriptor)));
    }
}

} // namespace

PeImageFacts ReadPeImageFacts(const std::string& path)
{
    const ImageFile image(path);
    PeImageFacts facts;
    facts.importedDlls = DllNames<IMAGE_IMPORT_DESCRIPTOR>(
        image, image.Directory(IMAGE_DIRECTORY_ENTRY_IMPORT),
        [](const IMAGE_IMPORT_DESCRIPTOR& d) { return d.Name; });
    facts.delayLoadedDlls = DllNames<IMAGE_DELAYLOAD_DESCRIPTOR>(
        image, image.Directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT),
        [](const IMAGE_DELAYLOAD_DESCRIPTOR& d) { return d.DllNameRVA; });

    const IMAGE_DATA_DIRECTORY loadConfig = image.Directory(IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG);
    if (loadConfig.VirtualAddress != 0) {
        // The directory size is recorded only when there is a load configuration; both sizes stay
        // 0 otherwise.
        const DWORD at = image.OffsetOf(loadConfig.VirtualAddress);
        facts.loadConfigDirectorySize = loadConfig.Size;
        // A load configuration's first DWORD is its own Size field.
        facts.loadConfigSize = image.At<DWORD>(at);
        // The WORD at offset 54 is whole only when the structure's own size is at least 56.
        if (facts.loadConfigSize >= kDependentLoadFlagsOffset + sizeof(WORD))
            facts.dependentLoadFlags = image.At<WORD>(at + kDependentLoadFlagsOffset);
    }
    return facts;
}
