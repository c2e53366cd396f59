// The process-wide runtime block and the process information record.
#include "runtime/runtime_data.h"

namespace vrx {

RuntimeGlobals runtime_globals = {
    {'Q', 'V', 'R', '3', 'G', 'L', 'O', 'B'},
    0x01000000u,            // reserved
    0,                      // time zone fallback
    0,                      // temporary-name counter
    0,                      // reserved
    kFlagAbortInProgress,   // a termination call before initialisation finished does nothing
    0, 0, nullptr,          // environment count, size, array
    nullptr,                // stream list (start-up links the standard streams)
    nullptr,                // memory file list
    &process_info,
    0,                      // file creation mask
    nullptr,                // lead-byte table (start-up points it at its buffer)
    0, 0, 0, 0,             // console state
    {nullptr, nullptr, nullptr},
    {}, {}, {}, {}, {}, {}, {},
    nullptr,                // thread slot
    {0, 0, nullptr, {}},    // exit list
};

ProcessInfo process_info = {};

}  // namespace vrx
