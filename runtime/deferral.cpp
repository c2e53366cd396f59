// The deferral handler and the delivery of deferred signals.
#include "runtime/deferral.h"

#include <vrxplat/vrxplat.h>

#include "runtime/runtime_data.h"
#include "runtime/startup.h"
#include "runtime/thread_data.h"

namespace vrx {

namespace {

static_assert(sizeof(plat_registration) == 2 * sizeof(void *));

DeferralScope *scope_of(plat_registration *registration) {
    return reinterpret_cast<DeferralScope *>(reinterpret_cast<char *>(registration) -
                                             __builtin_offsetof(DeferralScope, record_));
}

plat_registration *record_of(DeferralScope *scope) {
    return reinterpret_cast<plat_registration *>(scope->record_);
}

void mirror(DeferralScope *scope, std::uint32_t bits) {
    ThreadData *td = thread_data_if_present();
    if (td == nullptr) return;
    td->pending_signals = bits;
    td->deferral_return = bits != 0 ? scope : nullptr;
}

std::uint32_t pending_bit(const plat_report *report) {
    if (report->exception_num == PLAT_XCPT_ASYNC_PROCESS_TERMINATE) return kPendingTermination;
    std::uint32_t kind = report->parameter_count > 0 ? report->parameters[0] : 0;
    if (kind == PLAT_XCPT_SIGNAL_INTR) return kPendingInterrupt;
    if (kind == PLAT_XCPT_SIGNAL_BREAK) return kPendingBreak;
    return kPendingKill;
}

}  // namespace

std::uint32_t deferral_handler(plat_report *report, plat_registration *registration, plat_context *, void *) {
    DeferralScope *scope = scope_of(registration);
    std::uint32_t flags = report->handler_flags;
    if ((flags & PLAT_EH_UNWINDING) != 0) {
        // The function is left by a jump: what it deferred is sent to the
        // process again, so that it arrives once the jump is over.
        std::uint32_t bits = __atomic_exchange_n(&scope->pending_, 0, __ATOMIC_SEQ_CST);
        if (bits != 0) mirror(scope, 0);
        // Off the chain first, so that the signals sent below are not
        // deferred again by this very record.
        plat_tib *tib = scope->tib_;
        if (tib->exception_chain == registration) tib->exception_chain = registration->previous;
        scope->active_ = false;
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        if ((flags & PLAT_EH_EXIT_UNWIND) == 0) {
            if ((bits & kPendingInterrupt) != 0) DosSendSignalException(0, PLAT_XCPT_SIGNAL_INTR);
            if ((bits & kPendingBreak) != 0) DosSendSignalException(0, PLAT_XCPT_SIGNAL_BREAK);
            if ((bits & kPendingKill) != 0) DosSendSignalException(0, PLAT_XCPT_SIGNAL_KILLPROC);
        }
        return PLAT_XCPT_CONTINUE_SEARCH;
    }
    if ((flags & PLAT_EH_NONCONTINUABLE) != 0 || _abort_in_progress()) return PLAT_XCPT_CONTINUE_SEARCH;
    if (report->exception_num != PLAT_XCPT_SIGNAL && report->exception_num != PLAT_XCPT_ASYNC_PROCESS_TERMINATE)
        return PLAT_XCPT_CONTINUE_SEARCH;
    std::uint32_t bits = __atomic_or_fetch(&scope->pending_, pending_bit(report), __ATOMIC_SEQ_CST);
    mirror(scope, bits);
    return PLAT_XCPT_CONTINUE_EXECUTION;
}

namespace {

bool scope_active_on(plat_registration *head) {
    for (plat_registration *r = head; r != PLAT_XCPT_END_OF_CHAIN && r != nullptr; r = r->previous)
        if (r->handler == &deferral_handler) return true;
    return false;
}

void raise_signal(std::uint32_t number, std::uint32_t kind) {
    plat_report report{};
    report.exception_num = number;
    if (number == PLAT_XCPT_SIGNAL) {
        report.parameter_count = 4;
        report.parameters[0] = kind;
    }
    DosRaiseException(&report);
}

}  // namespace

// A scope that the inline constructor could not settle: the thread's first
// (registered through the system, which also readies the thread for
// faults), one opened while other handlers lie above an active scope's
// record, or one that finds a head other than the remembered one (a
// handler was registered or removed since): it remembers the new head.
void DeferralScope::open_slow() {
    if (scope_active_on(static_cast<plat_registration *>(tib_->exception_chain))) return;
    plat_registration *record = record_of(this);
    record->handler = &deferral_handler;
    active_ = true;
    DosSetExceptionHandler(record);
    tib_->runtime_word = record->previous;
    __atomic_signal_fence(__ATOMIC_SEQ_CST);
}

// The end of an active scope whose record is not the chain's head (a
// handler registered after it was left on the chain).
void DeferralScope::unlink_slow() { DosUnsetExceptionHandler(record_of(this)); }

bool deferral_scope_active() {
    return scope_active_on(static_cast<plat_registration *>(current_tib()->exception_chain));
}

// The end of a scope that recorded signals: they go out now, in order.
void DeferralScope::deliver_pending() {
    std::uint32_t bits = __atomic_exchange_n(&pending_, 0, __ATOMIC_SEQ_CST);
    if (bits == 0) return;
    mirror(this, 0);
    deliver_deferred(bits);
}

void deliver_deferred(std::uint32_t bits) {
    // Each bit is taken on its own, in the order of delivery.
    if ((bits & kPendingTermination) != 0) raise_signal(PLAT_XCPT_ASYNC_PROCESS_TERMINATE, 0);
    if ((bits & kPendingInterrupt) != 0) raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_INTR);
    if ((bits & kPendingBreak) != 0) raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_BREAK);
    if ((bits & kPendingKill) != 0) raise_signal(PLAT_XCPT_SIGNAL, PLAT_XCPT_SIGNAL_KILLPROC);
}

}  // namespace vrx
