// The exception handlers that programs add with _eh_add and _eh_del, and
// the walk over them that _Exception makes.
//
// The added handlers are walked without a lock, so a node that _eh_del
// unlinks is not freed while a walk may still hold it: walks count
// themselves, and an unlinked node waits on a retired list until a later
// _eh_add or _eh_del finds no walk in progress.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "runtime/runtime_lock.h"
#include "runtime/signals/signals.h"

namespace vrx {

namespace {

inline constexpr std::uint32_t kGuard = 0x12345678u;

struct ExceptionHandlerNode {
    std::uint32_t guard_front;
    plat_exception_handler handler;
    ExceptionHandlerNode *next;
    std::uint32_t guard_back;
};
static_assert(sizeof(ExceptionHandlerNode) == 16);

struct RetiredNode {
    ExceptionHandlerNode *node;
    RetiredNode *next;
};

ExceptionHandlerNode *g_handlers;  // newest first
RetiredNode *g_retired;            // unlinked nodes waiting for the walks to end
std::uint32_t g_walkers;

// Frees retired nodes when no walk is in progress (under the console lock).
void reclaim_retired() {
    if (__atomic_load_n(&g_walkers, __ATOMIC_SEQ_CST) != 0) return;
    while (g_retired != nullptr) {
        RetiredNode *r = g_retired;
        g_retired = r->next;
        free(r->node);
        free(r);
    }
}

// A walk over the added handlers is on the thread's chain, so that a
// handler that leaves by a jump (a longjmp out of the handler, or out of a
// signal handler called below it) ends the walk's count as it goes:
// otherwise the retired nodes would wait for ever.
struct WalkRecord {
    plat_registration record;  // first: the chain holds its address
    bool counted;
};

void end_walk(WalkRecord *walk) {
    if (!walk->counted) return;
    walk->counted = false;
    __atomic_sub_fetch(&g_walkers, 1, __ATOMIC_SEQ_CST);
}

std::uint32_t walk_record_handler(plat_report *report, plat_registration *registration, plat_context *,
                                  void *) {
    if ((report->handler_flags & PLAT_EH_UNWINDING) != 0) end_walk(reinterpret_cast<WalkRecord *>(registration));
    return PLAT_XCPT_CONTINUE_SEARCH;
}

}  // namespace

bool call_added_handlers(plat_report *report, plat_registration *registration, plat_context *context,
                         void *dispatcher) {
    if (__atomic_load_n(&g_handlers, __ATOMIC_SEQ_CST) == nullptr) return false;
    WalkRecord walk{{nullptr, &walk_record_handler}, true};
    __atomic_add_fetch(&g_walkers, 1, __ATOMIC_SEQ_CST);
    DosSetExceptionHandler(&walk.record);
    bool continued = false;
    for (ExceptionHandlerNode *n = __atomic_load_n(&g_handlers, __ATOMIC_SEQ_CST); n != nullptr && !continued;
         n = __atomic_load_n(&n->next, __ATOMIC_SEQ_CST)) {
        if (n->guard_front != kGuard || n->guard_back != kGuard) break;
        continued = n->handler(report, registration, context, dispatcher) == PLAT_XCPT_CONTINUE_EXECUTION;
    }
    DosUnsetExceptionHandler(&walk.record);
    end_walk(&walk);
    return continued;
}

int _eh_add(plat_exception_handler handler) {
    LockGuard guard(&runtime_globals.console_lock, FatalSite::kEhAddRelease);
    if (!guard.held()) return -1;
    int result = 1;
    auto *n = static_cast<ExceptionHandlerNode *>(malloc(sizeof(ExceptionHandlerNode)));
    if (n != nullptr) {
        n->guard_front = kGuard;
        n->handler = handler;
        n->next = g_handlers;
        n->guard_back = kGuard;
        __atomic_store_n(&g_handlers, n, __ATOMIC_SEQ_CST);
        result = 0;
    }
    reclaim_retired();
    return result;
}

int _eh_del(plat_exception_handler handler) {
    LockGuard guard(&runtime_globals.console_lock, FatalSite::kEhDelRelease);
    if (!guard.held()) return -1;
    int result = 1;
    for (ExceptionHandlerNode **link = &g_handlers; *link != nullptr; link = &(*link)->next) {
        ExceptionHandlerNode *n = *link;
        if (n->handler != handler) continue;
        // The node keeps its own link, so a walk standing on it goes on.
        __atomic_store_n(link, n->next, __ATOMIC_SEQ_CST);
        result = 0;
        if (__atomic_load_n(&g_walkers, __ATOMIC_SEQ_CST) == 0) {
            free(n);
        } else {
            // Noted on the retired list by a small holder; without memory for
            // the holder the node is left allocated rather than freed early.
            auto *holder = static_cast<RetiredNode *>(malloc(sizeof(RetiredNode)));
            if (holder != nullptr) {
                holder->node = n;
                holder->next = g_retired;
                g_retired = holder;
            }
        }
        break;
    }
    reclaim_retired();
    return result;
}

}  // namespace vrx
