// The engines' tables (format items, arguments): the first entries live in
// the engine's frame, more in committed system memory that grows by at
// least 50 entries at a time and is given back when the call ends.
#ifndef VRX_FORMAT_TABLE_H
#define VRX_FORMAT_TABLE_H

#include <cstddef>
#include <cstdint>

#include "runtime/sys/sys.h"

namespace vrx::fmt {

inline constexpr std::uint32_t kFrameEntries = 12;
inline constexpr std::uint32_t kGrowthEntries = 50;

template <class T>
class GrowingTable {
public:
    GrowingTable() = default;
    GrowingTable(const GrowingTable &) = delete;
    GrowingTable &operator=(const GrowingTable &) = delete;
    ~GrowingTable() {
        if (data_ != frame_) _SysFreeMem(data_);
    }

    // Makes entries 0 to count - 1 valid (new ones zeroed); false when the
    // memory cannot be had.
    bool reserve(std::uint32_t count) {
        if (count <= capacity_) {
            zero_up_to(count);
            return true;
        }
        std::uint32_t wanted = capacity_ + kGrowthEntries;
        if (wanted < count) wanted = count;
        void *memory = nullptr;
        if (_SysAllocMem(&memory, wanted * static_cast<std::uint32_t>(sizeof(T)),
                         kSysMemRead | kSysMemWrite | kSysMemCommit, 0) != 0)
            return false;
        T *fresh = static_cast<T *>(memory);
        for (std::uint32_t i = 0; i < size_; ++i) fresh[i] = data_[i];
        if (data_ != frame_) _SysFreeMem(data_);
        data_ = fresh;
        capacity_ = wanted;
        zero_up_to(count);
        return true;
    }
    T &operator[](std::uint32_t i) { return data_[i]; }
    const T &operator[](std::uint32_t i) const { return data_[i]; }
    std::uint32_t size() const { return size_; }

private:
    void zero_up_to(std::uint32_t count) {
        for (; size_ < count; ++size_) data_[size_] = T{};
    }

    T frame_[kFrameEntries];
    T *data_ = frame_;
    std::uint32_t capacity_ = kFrameEntries;
    std::uint32_t size_ = 0;
};

}  // namespace vrx::fmt

#endif
