// The handler chain: registration, the walk that dispatches an exception,
// the unwind, and the default action for an exception no handler takes.
//
// The walk keeps its own bookkeeping on the chain (see ActiveDispatch), so
// whatever unwinds the chain also ends the dispatches it leaves.
#include <unistd.h>

#include "exceptions_internal.h"

namespace vrxplat {
namespace xcpt {
namespace {

// ---------------------------------------------------------------- dispatch bookkeeping

// One dispatch in progress on the thread.  While one of its handlers runs,
// the record is registered at the head of the chain, above whatever that
// handler registers: a nested dispatch finds the innermost one there, and
// every way of leaving the handler that unwinds the chain (a longjmp, a C++
// catch, a recovery point's jump, an unwind from any depth) takes the record
// off with the rest, so nothing of an abandoned dispatch is left behind.
// Its handler does nothing; walks and unwinds pass it by.  `start` is the
// chain head when the walk began, `running` the registration whose handler
// is being called.
struct ActiveDispatch {
    plat_registration registration;  // first: the chain holds its address
    plat_report *report;
    plat_registration *start;
    plat_registration *running;
};

inline uint32_t dispatch_record_handler(plat_report *, plat_registration *, plat_context *, void *) {
    return PLAT_XCPT_CONTINUE_SEARCH;
}

inline bool is_dispatch_record(const plat_registration *r) { return r->handler == &dispatch_record_handler; }

// The innermost dispatch whose handler is running, or null.
inline ActiveDispatch *innermost_dispatch() {
    for (plat_registration *r = chain_head(); !chain_end(r); r = r->previous)
        if (is_dispatch_record(r)) return reinterpret_cast<ActiveDispatch *>(r);
    return nullptr;
}

inline void register_dispatch(ActiveDispatch *d) {
    d->registration.previous = chain_head();
    chain_head() = &d->registration;
}

// Takes the record off the chain, unless the handler's way back (an unwind
// to a target below it) already did.
inline void unregister_dispatch(ActiveDispatch *d) {
    for (plat_registration **link = &chain_head(); !chain_end(*link); link = &(*link)->previous) {
        if (*link == &d->registration) {
            *link = d->registration.previous;
            return;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- the walk

// A handler's answer that the dispatch cannot follow: the follow-up
// exception is dispatched as nested in this one, then the default action.
[[noreturn]] void bad_disposition(ActiveDispatch *me, uint32_t number, plat_context *context) {
    plat_report second{};
    second.exception_num = number;
    second.handler_flags = PLAT_EH_NONCONTINUABLE;
    second.nested_report = me->report;
    second.exception_address = me->report->exception_address;
    register_dispatch(me);
    dispatch(&second, context);
    unregister_dispatch(me);
    default_action(&second);
}

// Walks the chain for one exception.  Handlers of registrations that the
// innermost outer dispatch had already visited (from its starting head down
// to the one it is running) see the nested flag.
Outcome dispatch(plat_report *report, plat_context *context) {
    ActiveDispatch me{{nullptr, &dispatch_record_handler}, report, chain_head(), nullptr};
    ActiveDispatch *outer = innermost_dispatch();
    if (outer != nullptr && report->nested_report == nullptr) report->nested_report = outer->report;
    bool nested = false;
    for (plat_registration *reg = me.start; !chain_end(reg); reg = reg->previous) {
        if (is_dispatch_record(reg)) {
            if (reg == &outer->registration) nested = true;
            continue;
        }
        uint32_t before = report->handler_flags;
        if (nested) report->handler_flags |= PLAT_EH_NESTED_CALL;
        me.running = reg;
        register_dispatch(&me);
        uint32_t result = reg->handler(report, reg, context, &me);
        unregister_dispatch(&me);
        report->handler_flags = (report->handler_flags & ~static_cast<uint32_t>(PLAT_EH_NESTED_CALL)) |
                                (before & PLAT_EH_NESTED_CALL);
        if (outer != nullptr && reg == outer->running) nested = false;
        if (result == PLAT_XCPT_CONTINUE_SEARCH) continue;
        if (result == PLAT_XCPT_CONTINUE_STOP) break;
        if (result == PLAT_XCPT_CONTINUE_EXECUTION) {
            if ((report->handler_flags & PLAT_EH_NONCONTINUABLE) == 0) return Outcome::kResume;
            bad_disposition(&me, PLAT_XCPT_NONCONTINUABLE_EXCEPTION, context);
        }
        bad_disposition(&me, PLAT_XCPT_INVALID_DISPOSITION, context);
    }
    return Outcome::kNotHandled;
}

// ---------------------------------------------------------------- default action

void default_action(plat_report *report) {
    plat_report exit_report{};
    if (report == nullptr) {
        exit_report.exception_num = PLAT_XCPT_PROCESS_TERMINATE;
        report = &exit_report;
    }
    DosUnwindException(nullptr, nullptr, report);
    DosExit(PLAT_EXIT_PROCESS, 99);
    _exit(99);
}

}  // namespace xcpt
}  // namespace vrxplat

using namespace vrxplat;
using namespace vrxplat::xcpt;

// ---------------------------------------------------------------- entries

extern "C" uint32_t vrxplat_raise_dispatch(plat_report *report, plat_context *context) {
    if (report == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    if (dispatch(report, context) == Outcome::kResume) vrxplat_resume_context(context, nullptr);
    bool fatal = (report->handler_flags & PLAT_EH_NONCONTINUABLE) != 0 ||
                 report->exception_num == PLAT_XCPT_SIGNAL ||
                 report->exception_num == PLAT_XCPT_ASYNC_PROCESS_TERMINATE;
    if (fatal) default_action(report);
    return PLAT_NO_ERROR;
}

extern "C" uint32_t vrxplat_unwind(plat_registration *target, void *target_ip, plat_report *report,
                                   UnwindCaller *caller) {
    plat_registration *&head = chain_head();
    bool exit_unwind = target == nullptr;
    if (!exit_unwind && target != PLAT_XCPT_END_OF_CHAIN) {
        plat_registration *r = head;
        while (!chain_end(r) && r != target) r = r->previous;
        if (r != target) return PLAT_ERROR_INVALID_PARAMETER;
    }
    plat_report own{};
    own.exception_num = PLAT_XCPT_UNWIND;
    if (report == nullptr) report = &own;
    if (report->exception_address == nullptr) report->exception_address = target_ip;
    report->handler_flags |= PLAT_EH_UNWINDING;
    if (exit_unwind) report->handler_flags |= PLAT_EH_EXIT_UNWIND;
    plat_context context{};
    while (!chain_end(head) && head != target) {
        plat_registration *r = head;
        r->handler(report, r, &context, nullptr);
        // A handler may have unregistered itself already.
        if (head == r) head = r->previous;
    }
    report->handler_flags &= ~static_cast<uint32_t>(PLAT_EH_UNWINDING | PLAT_EH_EXIT_UNWIND);
    if (target_ip == nullptr) return PLAT_NO_ERROR;
    vrxplat_continue_at(caller, target_ip);
}

PLAT_EXPORT plat_rc DosSetExceptionHandler(plat_registration *registration) {
    if (registration == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    ensure_alt_stack();
    plat_registration *&head = chain_head();
    registration->previous = head;
    head = registration;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosUnsetExceptionHandler(plat_registration *registration) {
    plat_registration *&head = chain_head();
    plat_registration *r = head;
    while (!chain_end(r) && r != registration) r = r->previous;
    if (r != registration || chain_end(r)) return PLAT_ERROR_INVALID_PARAMETER;
    head = registration->previous;
    return PLAT_NO_ERROR;
}
