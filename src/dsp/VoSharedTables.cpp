/*
 * Each accessor builds its table in a function-local static on the first call, which C++
 * initialises exactly once even when calls race, and hands every caller that same instance.
 */
#include "VoSharedTables.h"

namespace VoSharedTables
{
    const Table& tan128()
    {
        static const Table table ([] (float x) { return std::tan (x); }, 0.0f, 1.0f, 128);
        return table;
    }

    const Table& sqrt128()
    {
        static const Table table ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 128);
        return table;
    }

    const Table& sqrt256()
    {
        static const Table table ([] (float x) { return std::sqrt (x); }, 0.0f, 1.0f, 256);
        return table;
    }
}
