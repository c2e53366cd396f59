// Memory files: named files that live in the process's memory, as lists of
// 4096-byte blocks, and the memory streams that read and write them.
//
// Locks: the memory file list is guarded by the file name lock of the
// runtime block; each memory file's own lock guards its blocks, length and
// open count.  Order: stream list, memory file list, a stream, its memory
// file.  A memory stream's position is its block (memory block field), the
// offset in it (memory offset field, or cur while a reading window is open,
// see memory_stream_settle) and the number of blocks before it, kept in the
// position field, so that telling and seeking never walk the block list.
#ifndef VRX_STDIO_MEMORY_FILE_H
#define VRX_STDIO_MEMORY_FILE_H

#include <cstddef>
#include <cstdint>

#include "runtime/exported_data.h"
#include "runtime/runtime_lock.h"
#include "stdio/stream.h"

namespace vrx {

inline constexpr std::uint32_t kMemoryBlockSize = 4096;
inline constexpr std::uint32_t kMemoryBlockData = 4088;

struct MemoryBlock {
    MemoryBlock *next;
    MemoryBlock *previous;
    unsigned char data[kMemoryBlockData];
};
static_assert(sizeof(MemoryBlock) == kMemoryBlockSize && offsetof(MemoryBlock, data) == 8);

// Blocks are carved in file order from runs of committed memory, one system
// allocation per run (16 blocks at first, doubling up to 1,024), so that a
// block's number is found from its run and a file of many blocks costs few
// system calls.  Blocks go back to the system only with their whole run.
struct MemoryChunk {
    MemoryChunk *older;
    MemoryBlock *base;
    std::uint32_t capacity;     // blocks
    std::uint32_t carved;       // blocks in use
    std::uint32_t first_index;  // number of its first block in the file
};

struct MemoryFile {
    MemoryFile *next;  // the list, newest first
    MemoryFile *previous;
    char *name;               // allocated; names compare exactly
    std::uint32_t open_count;  // streams that have it open
    MemoryBlock *first;
    MemoryBlock *last;
    std::uint32_t last_used;    // bytes used in the last block
    std::uint32_t block_count;
    RuntimeLock lock;
    MemoryChunk *chunks;  // newest first
    // A temporary stream closed while other streams had the file open: the
    // last close deletes it.
    bool remove_when_unused;
};

inline MemoryFile *memory_file_of(const FILE *f) { return reinterpret_cast<MemoryFile *>(f->_handle); }
inline std::uint32_t memory_file_length(const MemoryFile *m) {
    return (m->block_count - 1) * kMemoryBlockData + m->last_used;
}

// The list (the file name lock held): the file of that name, or null.  An
// empty name matches nothing.
MemoryFile *memory_file_find(const char *name);
// Unlinks and frees a memory file (list lock held, no stream has it open).
void memory_file_delete(MemoryFile *m);

// Opens the memory file of the stream's file name for its access (the
// stream list lock held; takes the memory file list lock): attaches to an
// existing file (truncating it for 'w' and 'w+' when nobody has it open,
// errno 9 when somebody has) or creates one (not for 'r' and 'r+': errno
// 10).  The stream's handle becomes the file, its position the start.  A
// temporary memory stream is made by setting the remove-at-close flag on
// the record before this call.  false with errno set.
bool memory_stream_open(FILE *f);
// A temporary stream on a new memory file of that name (binary update,
// removed at close), as tmpfile opens one when TEMPMEM asks for memory: the
// stream list lock held; null with errno set.
FILE *open_memory_temporary(const char *name);
// Detaches a memory stream from its file: lowers the open count and, for a
// temporary stream, deletes the file once no stream has it open.  0, or -1
// with errno 60 when a lock cannot be had.
int memory_stream_close(FILE *f);

// The transfers, under the memory file's lock.  Reading stops at the end of
// the file, setting the hard-end and end-of-file bits with errno 29;
// writing adds blocks as it goes (an append stream writes at the end), and
// a block that cannot be had sets the error bit with errno 13.  Both yield
// the bytes moved.
std::uint32_t memory_stream_read(FILE *f, char *dst, std::uint32_t n);
std::uint32_t memory_stream_write(FILE *f, const char *src, std::uint32_t n);

// A memory stream that has been reading may hold a window on its block: cur
// and the available count cover the bytes from its place to the end of the
// block (or of the file), so that fgetc and fgets take them inline; its
// place's offset is then cur's.  Settling closes the window, leaving the
// place in the memory offset field (stream_discard_input does it first).
void memory_stream_settle(FILE *f);

// Positioning: fseek's target (the pushback already taken off an origin-1
// offset), ftell's value, fgetpos and fsetpos records, rewind.  The seek
// and setpos results are 0 or -1 with errno set (and the error bit);
// `tell` yields -1 with errno set.
int memory_stream_seek(FILE *f, long offset, int origin);
long memory_stream_tell(FILE *f);
int memory_stream_getpos(FILE *f, StreamPosition *pos);
int memory_stream_setpos(FILE *f, const StreamPosition *pos);
int memory_stream_rewind(FILE *f);

// remove and rename.
enum : int {
    kErrRenameTargetExists = 16,  // a memory file has the new name
    kErrNoSuchFile = 23,          // also a missing or empty name
    kErrAccessDenied = 24,        // also a disk file that has the new name
    kErrOtherDrive = 44,
};
// errno from a system return code of deleting or moving a file: 5 gives 24;
// 2, 3 and 206 give 23; 17 gives 44; 32 gives 9; others 60 with _doserrno.
void set_file_name_error(std::uint32_t rc);

}  // namespace vrx

// 1: this library has memory files (stdio/exported_data.cpp).
VRX_DECLARE_EXPORTED_DATA(const int, _MemoryFileUsed);

#endif
