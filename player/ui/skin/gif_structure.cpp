/*
 * Walks a GIF block by block without decoding it. After the header and an optional colour table,
 * one byte tells an extension from an image or the trailer, and both kinds of block end in a chain
 * of sub-blocks that skipBlocks passes over. The position only moves forward, so the walk ends on
 * damaged data too.
 */
#include "player/ui/skin/gif_structure.h"

#include <cstring>

bool IsGifSignature(const void* bytes, size_t size)
{
    return size >= 6 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0);
}

bool IsWholeGif(const void* data, size_t size)
{
    const auto* b = static_cast<const unsigned char*>(data);
    // Byte 10 is read below, so all 13 header bytes must be present.
    if (!IsGifSignature(data, size) || size < 13)
        return false;
    auto word = [b](size_t at) { return unsigned(b[at]) | unsigned(b[at + 1]) << 8; };
    size_t at = 13;
    // Three bytes a colour: low bits of 7 give 3 << 8, or 768 bytes for 256 colours.
    if (b[10] & 0x80)
        at += 3u << ((b[10] & 7) + 1);
    // Data sub-blocks up to their empty one; false when they run past the end.
    auto skipBlocks = [&]() {
        while (at < size) {
            const size_t length = b[at++];
            if (length == 0)
                return true;
            // This may step past the end; the loop test then gives false.
            at += length;
        }
        return false;
    };
    bool image = false;
    while (at < size) {
        const unsigned char kind = b[at++];
        if (kind == 0x3B)
            return image;
        if (kind == 0x21) {
            if (at >= size)
                return false;
            ++at;  // the label
            if (!skipBlocks())
                return false;
        } else if (kind == 0x2C) {
            if (at + 9 > size)
                return false;
            const unsigned width = word(at + 4), height = word(at + 6);
            const unsigned char flags = b[at + 8];
            at += 9;
            if (flags & 0x80)
                at += 3u << ((flags & 7) + 1);
            if (at >= size)
                return false;
            const unsigned codeSize = b[at++];
            if (width == 0 || height == 0 || codeSize < 2 || codeSize > 8 || !skipBlocks())
                return false;
            image = true;
        } else {
            return false;
        }
    }
    // No trailer: taken as what it holds, when an image came whole.
    return image;
}
