#pragma once

// Where an item of this size starts when centred in a container: the difference halved,
// truncated toward zero, so an odd difference loses its half pixel and a container smaller
// than the item puts it at a small negative offset.
constexpr int CentredOffset(int containerSize, int itemSize)
{
    return (containerSize - itemSize) / 2;
}
