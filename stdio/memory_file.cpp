// Memory files: the list, the blocks, opening and closing memory streams,
// and their transfers and positioning.
#include "stdio/memory_file.h"

#include "heap/heap.h"
#include "runtime/sys/sys.h"
#include "string/string_functions.h"

namespace vrx {

static_assert(sizeof(void *) == sizeof(std::uint32_t), "a memory stream's handle holds its file");

namespace {

constexpr std::uint32_t kFirstRun = 16;  // one allocation granule of 64 KB
constexpr std::uint32_t kLargestRun = 1024;

inline std::uint32_t min_u32(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

MemoryFile *list_head() { return static_cast<MemoryFile *>(runtime_globals.memfile_list); }

// Adds an empty block at the end (the file's lock held, or the file not yet
// listed).  Every byte of a block beyond the file's end is zero: fresh runs
// come zeroed from the system and truncation clears what it keeps, so a file
// extended by a seek reads zeros without a fill.
bool append_block(MemoryFile *m) {
    MemoryChunk *run = m->chunks;
    if (run == nullptr || run->carved == run->capacity) {
        std::uint32_t capacity = run == nullptr ? kFirstRun : min_u32(run->capacity * 2, kLargestRun);
        auto *fresh = static_cast<MemoryChunk *>(malloc(sizeof(MemoryChunk)));
        if (fresh == nullptr) return false;
        void *base = nullptr;
        if (_SysAllocMem(&base, capacity * kMemoryBlockSize, kSysMemRead | kSysMemWrite | kSysMemCommit, 0) != 0) {
            free(fresh);
            return false;
        }
        fresh->older = run;
        fresh->base = static_cast<MemoryBlock *>(base);
        fresh->capacity = capacity;
        fresh->carved = 0;
        fresh->first_index = m->block_count;
        m->chunks = fresh;
        run = fresh;
    }
    MemoryBlock *b = run->base + run->carved++;
    b->next = nullptr;
    b->previous = m->last;
    if (m->last != nullptr)
        m->last->next = b;
    else
        m->first = b;
    m->last = b;
    m->last_used = 0;
    ++m->block_count;
    return true;
}

// The block of that number, or null beyond the last.
MemoryBlock *block_at(const MemoryFile *m, std::uint32_t index) {
    for (const MemoryChunk *run = m->chunks; run != nullptr; run = run->older)
        if (index >= run->first_index)
            return index - run->first_index < run->carved ? run->base + (index - run->first_index) : nullptr;
    return nullptr;
}

// The number of a block of the file, or -1 for an address that is none.
long long index_of(const MemoryFile *m, const void *block) {
    auto at = reinterpret_cast<std::uintptr_t>(block);
    for (const MemoryChunk *run = m->chunks; run != nullptr; run = run->older) {
        auto base = reinterpret_cast<std::uintptr_t>(run->base);
        if (at < base || at >= base + static_cast<std::uintptr_t>(run->carved) * kMemoryBlockSize) continue;
        if ((at - base) % kMemoryBlockSize != 0) return -1;
        return run->first_index + static_cast<long long>((at - base) / kMemoryBlockSize);
    }
    return -1;
}

bool free_runs(MemoryFile *m, MemoryChunk *stop) {
    bool ok = true;
    while (m->chunks != stop) {
        MemoryChunk *run = m->chunks;
        m->chunks = run->older;
        std::uint32_t rc = _SysFreeMem(run->base);
        if (rc != 0) {
            set_os_error(rc);
            ok = false;
        }
        free(run);
    }
    return ok;
}

// Gives back the blocks after the first `count` (the file's lock held, no
// stream placed beyond them, none of them written), so that an extension that
// ran out of memory leaves the file as it was.
void drop_blocks_after(MemoryFile *m, std::uint32_t count, std::uint32_t last_used) {
    MemoryChunk *keep = m->chunks;
    while (keep->first_index >= count) keep = keep->older;
    free_runs(m, keep);
    keep->carved = count - keep->first_index;
    m->last = keep->base + (keep->carved - 1);
    m->last->next = nullptr;
    m->block_count = count;
    m->last_used = last_used;
}

// Back to one empty block (the file's lock held, nobody has it open).
bool truncate(MemoryFile *m) {
    MemoryChunk *oldest = m->chunks;
    while (oldest->older != nullptr) oldest = oldest->older;
    bool ok = free_runs(m, oldest);
    fill_bytes(oldest->base, 0, static_cast<std::size_t>(oldest->carved) * kMemoryBlockSize);
    oldest->carved = 1;
    m->first = m->last = oldest->base;
    m->last_used = 0;
    m->block_count = 1;
    return ok;
}

MemoryFile *create(const char *name) {
    auto *m = static_cast<MemoryFile *>(calloc(1, sizeof(MemoryFile)));
    if (m == nullptr) {
        set_errno(kErrNoMemory);
        return nullptr;
    }
    m->name = strdup(name);
    if (m->name == nullptr || !append_block(m)) {
        free_runs(m, nullptr);
        free(m->name);
        free(m);
        set_errno(kErrNoMemory);
        return nullptr;
    }
    if (_SemCreate(&m->lock, 1) != kSemOk) {  // errno 60 and _doserrno are set
        free_runs(m, nullptr);
        free(m->name);
        free(m);
        return nullptr;
    }
    m->open_count = 1;
    MemoryFile *head = list_head();
    m->next = head;
    if (head != nullptr) head->previous = m;
    runtime_globals.memfile_list = m;
    return m;
}

// The stream's place, as the transfers keep it.
struct Place {
    MemoryBlock *block;
    std::uint32_t offset;
    std::uint32_t index;
};

// The offset of the stream's place in its block: behind the window of
// bytes it is reading, if it has one.
inline std::uint32_t current_offset(const FILE *f) {
    if (f->_cur == nullptr) return f->_memory_offset;
    return static_cast<std::uint32_t>(reinterpret_cast<unsigned char *>(f->_cur) -
                                      static_cast<MemoryBlock *>(f->_memory_block)->data);
}

// The place, with the reading window closed.
inline Place place_of(FILE *f) {
    memory_stream_settle(f);
    return {static_cast<MemoryBlock *>(f->_memory_block), f->_memory_offset, f->_position};
}
inline void set_place(FILE *f, const Place &p) {
    f->_cur = nullptr;
    f->_memory_block = p.block;
    f->_memory_offset = p.offset;
    f->_position = p.index;
}
// Past a full block onto the next one, if there is one.
inline void step_on(Place &p) {
    if (p.offset == kMemoryBlockData && p.block->next != nullptr) {
        p.block = p.block->next;
        p.offset = 0;
        ++p.index;
    }
}

}  // namespace

void memory_stream_settle(FILE *f) {
    if (f->_cur != nullptr) {
        f->_memory_offset = current_offset(f);
        f->_cur = nullptr;
    }
    f->_available = 0;
    f->_held = 0;
}

MemoryFile *memory_file_find(const char *name) {
    if (name == nullptr || *name == 0) return nullptr;
    for (MemoryFile *m = list_head(); m != nullptr; m = m->next)
        if (strcmp(m->name, name) == 0) return m;
    return nullptr;
}

bool memory_file_exists(const char *name) { return memory_file_find(name) != nullptr; }

bool memory_file_listed(const char *name) {
    LockGuard list(&runtime_globals.file_name_lock, FatalSite::kOpenMemoryListRelease);
    if (!list.held()) return false;
    return memory_file_find(name) != nullptr;
}

FILE *open_memory_temporary(const char *name) {
    OpenOptions options;
    options.text = 0;
    options.kind = kKindMemory;
    options.access = kAccessWrite | kAccessUpdate;
    DdOptions dd;
    dd.file_name = strdup(name);
    if (dd.file_name == nullptr) {
        set_errno(kErrNoMemory);
        return nullptr;
    }
    FILE *f = stream_create(options, &dd);
    if (f == nullptr) {
        free(dd.file_name);
        return nullptr;
    }
    f->_flags |= kFlagRemoveAtClose;
    if (!memory_stream_open(f)) {
        stream_release(f, false);
        return nullptr;
    }
    return f;
}

void memory_file_delete(MemoryFile *m) {
    if (m->previous != nullptr)
        m->previous->next = m->next;
    else if (list_head() == m)
        runtime_globals.memfile_list = m->next;
    if (m->next != nullptr) m->next->previous = m->previous;
    free_runs(m, nullptr);
    _SemClose(&m->lock);
    free(m->name);
    free(m);
}

bool memory_stream_open(FILE *f) {
    f->_kind = kKindMemory;
    f->_buffering = kBufferNone;
    f->_buffer_size = 0;
    LockGuard list(&runtime_globals.file_name_lock, FatalSite::kOpenMemoryListRelease);
    if (!list.held()) return false;
    MemoryFile *m = memory_file_find(f->_file_name);
    bool replacing = (f->_access & ~kAccessUpdate) == kAccessWrite;
    if (m != nullptr) {
        LockGuard guard(&m->lock, FatalSite::kOpenMemoryRelease);
        if (!guard.held()) return false;
        if (replacing) {
            if (m->open_count != 0) {
                set_errno(kErrSharing);
                return false;
            }
            if (!truncate(m)) return false;
        }
        ++m->open_count;
    } else {
        if ((f->_access & ~kAccessUpdate) == kAccessRead) {
            set_errno(kErrOpenFailed);
            return false;
        }
        m = create(f->_file_name);
        if (m == nullptr) return false;
    }
    f->_handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m));
    set_place(f, {m->first, 0, 0});
    return true;
}

int memory_stream_close(FILE *f) {
    MemoryFile *m = memory_file_of(f);
    if (m == nullptr || f->_handle == 0xFFFFFFFFu) return 0;
    bool temporary = (f->_flags & kFlagRemoveAtClose) != 0;
    f->_flags &= static_cast<std::uint8_t>(~kFlagRemoveAtClose);
    f->_handle = 0xFFFFFFFFu;
    f->_memory_block = nullptr;
    LockGuard list(&runtime_globals.file_name_lock, FatalSite::kCloseMemoryListRelease);
    if (!list.held()) return -1;
    bool unused;
    {
        LockGuard guard(&m->lock, FatalSite::kCloseMemoryRelease);
        if (!guard.held()) return -1;
        if (m->open_count != 0) --m->open_count;
        // A temporary file goes with the last stream that has it open, not
        // with the temporary stream's own close.
        if (temporary) m->remove_when_unused = true;
        unused = m->open_count == 0 && m->remove_when_unused;
    }
    if (unused) memory_file_delete(m);
    return 0;
}

std::uint32_t memory_stream_read(FILE *f, char *dst, std::uint32_t n) {
    if (f->_more_flags & kMoreHardEnd) {
        f->_status |= kStatusEof;
        set_errno(kErrEndOfFile);
        return 0;
    }
    MemoryFile *m = memory_file_of(f);
    LockGuard guard(&m->lock, FatalSite::kReadMemRelease);
    if (!guard.held()) {
        f->_status |= kStatusError;
        return 0;
    }
    Place p = place_of(f);
    std::uint32_t done = 0;
    while (done < n) {
        step_on(p);
        std::uint32_t limit = p.block == m->last ? m->last_used : kMemoryBlockData;
        if (p.offset >= limit) break;
        std::uint32_t take = min_u32(limit - p.offset, n - done);
        memcpy(dst + done, p.block->data + p.offset, take);
        done += take;
        p.offset += take;
    }
    step_on(p);
    set_place(f, p);
    // The rest of the block up to the end of the file is open to the
    // character functions' inline path (stream_getc_unlocked).
    std::uint32_t limit = p.block == m->last ? m->last_used : kMemoryBlockData;
    if (p.offset < limit) {
        f->_cur = reinterpret_cast<char *>(p.block->data + p.offset);
        f->_available = limit - p.offset;
    }
    if (done < n) {
        f->_more_flags |= kMoreHardEnd;
        f->_status |= kStatusEof;
        set_errno(kErrEndOfFile);
    }
    return done;
}

std::uint32_t memory_stream_write(FILE *f, const char *src, std::uint32_t n) {
    MemoryFile *m = memory_file_of(f);
    LockGuard guard(&m->lock, FatalSite::kWriteMemRelease);
    if (!guard.held()) {
        f->_status |= kStatusError;
        return 0;
    }
    Place p = place_of(f);
    if (f->_access & kAccessAppend) p = {m->last, m->last_used, m->block_count - 1};
    if (n == 1 && p.offset + 1 < kMemoryBlockData) {
        // One byte that leaves the block unfilled: fputc's usual case.
        p.block->data[p.offset++] = static_cast<unsigned char>(*src);
        if (p.block == m->last && p.offset > m->last_used) m->last_used = p.offset;
        set_place(f, p);
        return 1;
    }
    std::uint32_t done = 0;
    while (done < n) {
        if (p.offset == kMemoryBlockData && p.block->next == nullptr && !append_block(m)) {
            stream_fail(f, kErrNoMemory);
            break;
        }
        step_on(p);
        std::uint32_t take = min_u32(kMemoryBlockData - p.offset, n - done);
        memcpy(p.block->data + p.offset, src + done, take);
        done += take;
        p.offset += take;
        if (p.block == m->last && p.offset > m->last_used) m->last_used = p.offset;
    }
    // A full block moves the position on at once, adding the next block: a
    // failure to get it shows at the next write.
    if (p.offset == kMemoryBlockData && p.block->next == nullptr) append_block(m);
    step_on(p);
    set_place(f, p);
    return done;
}

int memory_stream_seek(FILE *f, long offset, int origin) {
    MemoryFile *m = memory_file_of(f);
    LockGuard guard(&m->lock, FatalSite::kSeekMemRelease);
    if (!guard.held()) {
        f->_status |= kStatusError;
        return -1;
    }
    memory_stream_settle(f);
    long long length = memory_file_length(m);
    long long here = static_cast<long long>(f->_position) * kMemoryBlockData + f->_memory_offset;
    long long base = origin == 0 ? 0 : origin == 1 ? here : length;
    long long target = base + offset;
    if (target < 0 || target > 0x7FFFFFFFll) {
        stream_fail(f, kErrBadSeek);
        return -1;
    }
    auto index = static_cast<std::uint32_t>(target / kMemoryBlockData);
    auto within = static_cast<std::uint32_t>(target % kMemoryBlockData);
    if (target > length) {
        if (f->_text || !(f->_access & (kAccessWrite | kAccessAppend | kAccessUpdate))) {
            stream_fail(f, kErrBadSeek);
            return -1;
        }
        std::uint32_t had_blocks = m->block_count;
        std::uint32_t had_used = m->last_used;
        while (m->block_count <= index) {
            if (!append_block(m)) {
                drop_blocks_after(m, had_blocks, had_used);
                stream_fail(f, kErrNoMemory);
                return -1;
            }
        }
        m->last_used = within;
    }
    Place p{nullptr, within, index};
    p.block = index == f->_position ? static_cast<MemoryBlock *>(f->_memory_block) : block_at(m, index);
    if (p.block == nullptr) {
        // The end of a full last block whose successor could not be had.
        p = {m->last, kMemoryBlockData, m->block_count - 1};
    }
    set_place(f, p);
    return 0;
}

long memory_stream_tell(FILE *f) {
    MemoryFile *m = memory_file_of(f);
    LockGuard guard(&m->lock, FatalSite::kTellMemRelease);
    if (!guard.held()) return -1;
    long long at = static_cast<long long>(f->_position) * kMemoryBlockData + current_offset(f) - f->_pushback_count;
    if (at < 0) {
        set_errno(kErrPositionRange);
        return -1;
    }
    return static_cast<long>(at);
}

int memory_stream_getpos(FILE *f, StreamPosition *pos) {
    MemoryFile *m = memory_file_of(f);
    LockGuard guard(&m->lock, FatalSite::kTellMemRelease);
    if (!guard.held()) return -1;
    auto *block = static_cast<MemoryBlock *>(f->_memory_block);
    long long offset = static_cast<long long>(current_offset(f)) - f->_pushback_count;
    if (offset < 0) {
        if (block->previous == nullptr) {
            set_errno(kErrPositionRange);
            return -1;
        }
        block = block->previous;
        offset += kMemoryBlockData;
    }
    pos->_position = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(block));
    pos->_block_offset = static_cast<std::uint32_t>(offset);
    return 0;
}

int memory_stream_setpos(FILE *f, const StreamPosition *pos) {
    MemoryFile *m = memory_file_of(f);
    LockGuard guard(&m->lock, FatalSite::kSeekMemRelease);
    if (!guard.held()) {
        f->_status |= kStatusError;
        return -1;
    }
    memory_stream_settle(f);
    const void *block = reinterpret_cast<const void *>(static_cast<std::uintptr_t>(pos->_position));
    long long index = pos->_block_offset < kMemoryBlockData ? index_of(m, block) : -1;
    // A place beyond the end (kept from before the file was emptied) is none.
    if (index < 0 || (block == m->last && pos->_block_offset > m->last_used)) {
        stream_fail(f, kErrPositionRange);
        return -1;
    }
    set_place(f, {static_cast<MemoryBlock *>(const_cast<void *>(block)), pos->_block_offset,
                  static_cast<std::uint32_t>(index)});
    return 0;
}

int memory_stream_rewind(FILE *f) {
    MemoryFile *m = memory_file_of(f);
    LockGuard guard(&m->lock, FatalSite::kRewindMemRelease);
    if (!guard.held()) return -1;
    memory_stream_settle(f);
    set_place(f, {m->first, 0, 0});
    return 0;
}

}  // namespace vrx
