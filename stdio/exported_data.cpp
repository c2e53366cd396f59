// Exported data of the stream layer (runtime/exported_data.h says how these
// are built and reached): the standard streams point to three static records.
#include "stdio/stream.h"

VRX_EXPORTED_DATA(::_FILE *, stdin) = &standard_stream_records[0];
VRX_EXPORTED_DATA(::_FILE *, stdout) = &standard_stream_records[1];
VRX_EXPORTED_DATA(::_FILE *, stderr) = &standard_stream_records[2];

// Programs may test for memory files: always 1 here.
#include "stdio/memory_file.h"

VRX_EXPORTED_DATA(const int, _MemoryFileUsed) = 1;
