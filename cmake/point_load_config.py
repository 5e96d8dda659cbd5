#!/usr/bin/env python3
"""Points a 32-bit Windows executable's load configuration directory at the structure
named _load_config_used.

MSVC's linker and LLVM's do that themselves; GNU ld before 2.41 leaves the directory empty,
so the loader would never see the structure. A directory the linker has set is left as it
is, and only an empty one is pointed: the link map's format is GNU ld's, and LLVM's linker
writes another. The address comes from the link map, which stays right whether or not the
symbols are stripped afterwards. The header's checksum, which the linker computed before
the patch, is computed again over the patched image.

usage: point_load_config.py EXECUTABLE MAP_FILE
"""
import re
import struct
import sys

LOAD_CONFIG_DIRECTORY = 10
# Where the checksum lies in the optional header.
CHECKSUM_OFFSET = 64


def load_config_address(map_text):
    # The map names symbols as the source does, without i386's leading underscore.
    found = re.search(r"^\s+0x([0-9a-fA-F]+)\s+__?load_config_used\s*$", map_text, re.M)
    if not found:
        sys.exit("point_load_config: _load_config_used is not in the link map")
    return int(found.group(1), 16)


def pe_checksum(image, checksum_at):
    """The image's 16-bit one's-complement sum with the checksum field read as zero, plus
    the file's length, as the loader and the linkers compute it."""
    padded = bytes(image[:checksum_at]) + b"\0\0\0\0" + bytes(image[checksum_at + 4:])
    if len(padded) % 2:
        padded += b"\0"
    total = 0
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(image)) & 0xFFFFFFFF


def main(executable, map_file):
    with open(executable, "r+b") as f:
        image = bytearray(f.read())
        headers = struct.unpack_from("<I", image, 0x3C)[0]
        if image[headers:headers + 4] != b"PE\0\0":
            sys.exit("point_load_config: not a PE image")
        optional = headers + 24
        if struct.unpack_from("<H", image, optional)[0] != 0x10B:
            sys.exit("point_load_config: not a 32-bit image")
        directory = optional + 96 + 8 * LOAD_CONFIG_DIRECTORY
        if struct.unpack_from("<I", image, directory)[0] != 0:
            return
        with open(map_file, encoding="utf-8", errors="replace") as m:
            address = load_config_address(m.read())
        image_base = struct.unpack_from("<I", image, optional + 28)[0]
        section_count = struct.unpack_from("<H", image, headers + 6)[0]
        optional_size = struct.unpack_from("<H", image, headers + 20)[0]
        rva = address - image_base

        # The directory's size is the structure's own first field.
        sections = optional + optional_size
        for i in range(section_count):
            at = sections + 40 * i
            virtual_address, raw_size, raw_offset = struct.unpack_from("<III", image, at + 12)
            if virtual_address <= rva < virtual_address + raw_size:
                size = struct.unpack_from("<I", image, raw_offset + rva - virtual_address)[0]
                break
        else:
            sys.exit("point_load_config: __load_config_used lies in no section")

        struct.pack_into("<II", image, directory, rva, size)
        checksum_at = optional + CHECKSUM_OFFSET
        struct.pack_into("<I", image, checksum_at, pe_checksum(image, checksum_at))
        f.seek(0)
        f.write(image)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
