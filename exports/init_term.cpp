// The module's initialisation and termination entry as the host loader sees
// it.  The ELF constructor plays the system loader's initialisation call;
// the termination call comes from the platform layer when the process ends
// (DosExit), or from the ELF destructor when the process ends some other way.
#include <vrxplat/vrxplat.h>

#include "runtime/runtime_lock.h"
#include "runtime/startup.h"

namespace {

bool g_terminated = false;

void termination_entry() {
    if (__atomic_exchange_n(&g_terminated, true, __ATOMIC_SEQ_CST)) return;
    vrx::runtime_init_term(0, 1);
}

void thread_start_hook() { vrx::sem_set_one_thread_mode(false); }

__attribute__((constructor)) void initialisation_entry() {
    DosPlatRegisterTermination(termination_entry);
    // The process starts with one thread: the locks need no bus-locked
    // instructions until the platform says a second one is about to run.
    if (DosPlatSetThreadStartHook(thread_start_hook) == 0) vrx::sem_set_one_thread_mode(true);
    if (vrx::runtime_init_term(0, 0) == 0) {
        // The process cannot use the library: end it as the loader would.
        DosExit(PLAT_EXIT_PROCESS, 99);
    }
}

__attribute__((destructor)) void elf_termination() { termination_entry(); }

}  // namespace
