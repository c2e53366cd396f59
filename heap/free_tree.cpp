// The free tree of the large allocator: insertion with coalescing, the
// first-fit search, and taking a block out by address.
//
// The tree is a Cartesian tree: in-order it lists the free blocks by
// address, and the size in every link is at least every size below it.  A
// block's size is kept in the link that points to it, so the search for the
// lowest-addressed block that fits needs only to look one link ahead.
#include "heap/heap_internal.h"

namespace vrx {

namespace {

// Joins two subtrees, every address of `lo` below every address of `hi`,
// into *dst; of two roots the larger goes above (the lower one when equal).
void tree_merge(TreeLink *dst, TreeLink lo, TreeLink hi) {
    for (;;) {
        if (lo.addr == nullptr) {
            *dst = hi;
            return;
        }
        if (hi.addr == nullptr) {
            *dst = lo;
            return;
        }
        if (lo.size >= hi.size) {
            *dst = lo;
            dst = &lo.addr->right;
            lo = lo.addr->right;
        } else {
            *dst = hi;
            dst = &hi.addr->left;
            hi = hi.addr->left;
        }
    }
}

// Cuts the subtree `sub` by address `key` into the blocks below it (*lo)
// and above it (*hi).
void tree_split(TreeLink sub, const void *key, TreeLink *lo, TreeLink *hi) {
    while (sub.addr != nullptr) {
        FreeNode *node = sub.addr;
        if (addr_of(node) < addr_of(key)) {
            *lo = sub;
            lo = &node->right;
            sub = node->right;
        } else {
            *hi = sub;
            hi = &node->left;
            sub = node->left;
        }
    }
    *lo = TreeLink{0, nullptr};
    *hi = TreeLink{0, nullptr};
}

// Inserts a block that neither overlaps nor touches any free block.
void tree_place(HeapRecord *heap, FreeNode *node, std::uint32_t length) {
    TreeLink *link = &heap->root;
    while (link->addr != nullptr && length < link->size)
        link = addr_of(node) < addr_of(link->addr) ? &link->addr->left : &link->addr->right;
    TreeLink below = *link;
    tree_split(below, node, &node->left, &node->right);
    *link = TreeLink{length, node};
}

// The general insertion: one descent finds the neighbours, which are taken
// out of the tree; the joined block then goes in from the root.
bool tree_insert_joining(HeapRecord *heap, void *block, std::uint32_t length) {
    std::uint32_t start = addr_of(block);
    std::uint32_t end = start + length;
    // One descent finds the free blocks just below and just above.
    TreeLink *lower = nullptr, *upper = nullptr, *place = nullptr;
    bool upper_deeper = false;
    TreeLink *link = &heap->root;
    for (; link->addr != nullptr;) {
        // Where the block goes when it joins nothing: the first link on the
        // way down that it is at least as large as.
        if (place == nullptr && length >= link->size) place = link;
        std::uint32_t at = addr_of(link->addr);
        if (at < start) {
            lower = link;
            upper_deeper = false;
            link = &link->addr->right;
        } else if (at > start) {
            upper = link;
            upper_deeper = true;
            link = &link->addr->left;
        } else {
            return false;
        }
    }
    bool join_lower = false, join_upper = false;
    if (lower != nullptr) {
        std::uint32_t lower_end = addr_of(lower->addr) + lower->size;
        if (lower_end > start) return false;
        join_lower = lower_end == start;
    }
    if (upper != nullptr) {
        std::uint32_t upper_start = addr_of(upper->addr);
        if (upper_start < end) return false;
        join_upper = upper_start == end;
    }
    if (!join_lower && !join_upper) {
        auto *node = static_cast<FreeNode *>(block);
        if (place == nullptr) place = link;
        TreeLink below = *place;
        tree_split(below, node, &node->left, &node->right);
        *place = TreeLink{length, node};
        set_block_marker(node, length, kDirtyMarker);
        return true;
    }
    // Take the neighbours out, the deeper one first so that the other's link
    // stays where it was found.
    FreeNode *merged = static_cast<FreeNode *>(block);
    std::uint32_t merged_length = length;
    auto absorb = [&](TreeLink *link, bool is_lower) {
        TreeLink taken = *link;
        tree_merge(link, taken.addr->left, taken.addr->right);
        merged_length += taken.size;
        if (is_lower) merged = taken.addr;
    };
    if (join_lower && join_upper) {
        if (upper_deeper) {
            absorb(upper, false);
            absorb(lower, true);
        } else {
            absorb(lower, true);
            absorb(upper, false);
        }
    } else if (join_lower) {
        absorb(lower, true);
    } else {
        absorb(upper, false);
    }
    tree_place(heap, merged, merged_length);
    set_block_marker(merged, merged_length, kDirtyMarker);
    return true;
}

}  // namespace

// The common cases in one pass: the descent stops where the block goes when
// it joins nothing, and the split of the subtree there (which the block
// needs anyway) meets the block's neighbours on its way.  A neighbour met
// there is joined on the spot, and the joined block, when it outgrows the
// links above, is rotated up the path the descent took.  A neighbour higher
// up (or a path too deep to remember) goes the general way, after the split
// has been undone.
bool tree_insert(HeapRecord *heap, void *block, std::uint32_t length) {
    constexpr int kPathMax = 48;
    std::uint32_t start = addr_of(block);
    std::uint32_t end = start + length;
    auto *node = static_cast<FreeNode *>(block);
    TreeLink *path[kPathMax];
    int depth = 0;
    TreeLink *parent = nullptr;
    bool path_whole = true;
    TreeLink *link = &heap->root;
    // The nearest blocks below and above on the way down.
    FreeNode *lower_above = nullptr, *upper_above = nullptr;
    std::uint32_t lower_above_size = 0;
    while (link->addr != nullptr && length < link->size) {
        std::uint32_t at = addr_of(link->addr);
        parent = link;
        if (depth < kPathMax)
            path[depth++] = link;
        else
            path_whole = false;
        if (at < start) {
            lower_above = link->addr;
            lower_above_size = link->size;
            link = &link->addr->right;
        } else if (at > start) {
            upper_above = link->addr;
            link = &link->addr->left;
        } else {
            return false;
        }
    }
    TreeLink *place = link;
    // The block's first bytes go back as they were if it is refused.
    FreeNode saved = *node;
    TreeLink sub = *place;
    TreeLink *lo = &node->left, *hi = &node->right;
    TreeLink *lo_last = nullptr, *hi_last = nullptr;
    while (sub.addr != nullptr) {
        FreeNode *n = sub.addr;
        if (addr_of(n) < start) {
            *lo = sub;
            lo_last = lo;
            lo = &n->right;
            sub = n->right;
        } else {
            *hi = sub;
            hi_last = hi;
            hi = &n->left;
            sub = n->left;
        }
    }
    *lo = TreeLink{0, nullptr};
    *hi = TreeLink{0, nullptr};
    FreeNode *lower = lo_last != nullptr ? lo_last->addr : lower_above;
    std::uint32_t lower_size = lo_last != nullptr ? lo_last->size : lower_above_size;
    FreeNode *upper = hi_last != nullptr ? hi_last->addr : upper_above;
    bool refuse = false, join_lower = false, join_upper = false;
    if (lower != nullptr) {
        std::uint32_t lower_end = addr_of(lower) + lower_size;
        refuse = lower_end > start;
        join_lower = lower_end == start;
    }
    if (upper != nullptr) {
        std::uint32_t upper_start = addr_of(upper);
        refuse = refuse || upper_start < end;
        join_upper = upper_start == end;
    }
    if (!refuse && !join_lower && !join_upper) {
        *place = TreeLink{length, node};
        set_block_marker(node, length, kDirtyMarker);
        return true;
    }
    std::uint32_t merged_length = length;
    if (join_lower) merged_length += lower_size;
    if (join_upper && hi_last != nullptr) merged_length += hi_last->size;
    bool here = !refuse && (!join_lower || lo_last != nullptr) && (!join_upper || hi_last != nullptr) &&
                (path_whole || parent->size > merged_length);
    if (!here) {
        // Undo the split, put the block's bytes back, and go the general way.
        tree_merge(place, node->left, node->right);
        *node = saved;
        return refuse ? false : tree_insert_joining(heap, block, length);
    }
    // The neighbours found by the split are the last blocks of their sides:
    // the lower one has no right link, the upper one no left link.
    if (join_lower) *lo_last = lower->left;
    if (join_upper) *hi_last = upper->right;
    FreeNode *merged = join_lower ? lower : node;
    TreeLink left = node->left, right = node->right;
    merged->left = left;
    merged->right = right;
    *place = TreeLink{merged_length, merged};
    // Up past every link above that is not larger.
    TreeLink *at = place;
    for (int j = path_whole ? depth - 1 : -1; j >= 0 && path[j]->size <= merged_length; --j) {
        TreeLink *up = path[j];
        FreeNode *x = up->addr;
        TreeLink down{up->size, x};
        if (at == &x->left) {
            x->left = merged->right;
            merged->right = down;
        } else {
            x->right = merged->left;
            merged->left = down;
        }
        *up = TreeLink{merged_length, merged};
        at = up;
    }
    set_block_marker(merged, merged_length, kDirtyMarker);
    return true;
}

bool tree_take_exact(HeapRecord *heap, void *block, std::uint32_t length) {
    TreeLink *link = &heap->root;
    while (link->addr != nullptr && link->addr != block)
        link = addr_of(block) < addr_of(link->addr) ? &link->addr->left : &link->addr->right;
    if (link->addr == nullptr || link->size != length) return false;
    TreeLink taken = *link;
    tree_merge(link, taken.addr->left, taken.addr->right);
    return true;
}

// The search for the lowest-addressed block that fits: of equal sizes the
// lower address is brought up first.  The remainder keeps the block's
// marker and goes where the block was, rotated down below any larger child.
namespace {

// The first fit for `need` bytes, of which as many `unit`s as the block
// holds up to `most` bytes are taken (see tree_take_first_run).
char *take_first(HeapRecord *heap, std::uint32_t need, std::uint32_t most, std::uint32_t unit, std::uint32_t *taken) {
    TreeLink *link = &heap->root;
    FreeNode *node;
    std::uint32_t found;
    for (;;) {
        node = link->addr;
        found = link->size;
        while (node->left.size == found) {
            TreeLink up = node->left;
            node->left = up.addr->right;
            up.addr->right = TreeLink{found, node};
            *link = up;
            node = up.addr;
        }
        if (node->left.size >= need) {
            link = &node->left;
            continue;
        }
        break;
    }
    char *block = reinterpret_cast<char *>(node);
    // As many units as the block holds, up to `most`.
    if (found > need) {
        std::uint32_t room = found < most ? found : most;
        need = room - room % unit;
    }
    *taken = need;
    if (found == need) {
        tree_merge(link, node->left, node->right);
    } else {
        std::uint32_t rest = found - need;
        char marker = block[16];
        // Rotate the larger child above while the remainder is smaller than it.
        for (;;) {
            TreeLink l = node->left, r = node->right;
            if (r.size > l.size) {
                if (rest >= r.size) break;
                node->right = r.addr->left;
                r.addr->left = TreeLink{rest, node};
                *link = r;
                link = &r.addr->left;
            } else {
                if (rest >= l.size) break;
                node->left = l.addr->right;
                l.addr->right = TreeLink{rest, node};
                *link = l;
                link = &l.addr->right;
            }
        }
        auto *remainder = reinterpret_cast<FreeNode *>(block + need);
        TreeLink l = node->left, r = node->right;
        remainder->left = l;
        remainder->right = r;
        *link = TreeLink{rest, remainder};
        set_block_marker(remainder, rest, marker);
    }
    return block;
}

}  // namespace

char *tree_take_first_fit(HeapRecord *heap, std::uint32_t need, bool whole) {
    std::uint32_t taken = 0;
    return whole ? take_first(heap, need, 0xFFFFFFF0u, 16, &taken) : take_first(heap, need, need, need, &taken);
}

char *tree_take_first_run(HeapRecord *heap, std::uint32_t unit, std::uint32_t most, std::uint32_t *taken) {
    return take_first(heap, unit, most, unit, taken);
}

}  // namespace vrx
