// Layout of a VST2 bank chunk, as far as the VST3 wrapper reads and writes it when it
// stores the plug-in state behind a VST2-compatible header. All integers big-endian
// in the stream; the wrapper converts them itself.
#pragma once

#include <cstddef>
#include <cstdint>

struct fxBank
{
    int32_t chunkMagic;     // 'CcnK'
    int32_t byteSize;       // size of this chunk, without chunkMagic and byteSize
    int32_t fxMagic;        // 'FBCh' for an opaque chunk
    int32_t version;        // 1 or 2
    int32_t fxID;           // the plug-in's unique id
    int32_t fxVersion;      // the plug-in's version
    int32_t numPrograms;
    int32_t currentProgram;
    char future[124];       // reserved, zero

    union
    {
        struct
        {
            int32_t size;   // chunk size in bytes
            char chunk[8];  // the chunk itself, of `size` bytes
        } data;
    } content;
};

static_assert (offsetof (fxBank, content) == 156, "bank header must be 156 bytes");
