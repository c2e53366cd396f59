/* The records of the public headers have the layouts the library keeps:
   a program that reads the runtime block or a thread's record through them
   sees the library's fields. */
#include <stddef.h>
#include <stdlib.h>
#include <vrx_runtime.h>

#include "program_test.h"

_Static_assert(sizeof(_RuntimeLock) == 20, "RuntimeLock");
_Static_assert(sizeof(_ExitList) == 32, "ExitList");
_Static_assert(sizeof(_ProcessInfo) == 24, "ProcessInfo");
_Static_assert(offsetof(_RuntimeGlobals, flags) == 24, "flags");
_Static_assert(offsetof(_RuntimeGlobals, env_array) == 36, "environment array");
_Static_assert(offsetof(_RuntimeGlobals, process) == 48, "process information");
_Static_assert(offsetof(_RuntimeGlobals, lead_bytes) == 56, "lead-byte table");
_Static_assert(offsetof(_RuntimeGlobals, process_signal_actions) == 76, "signal actions");
_Static_assert(offsetof(_RuntimeGlobals, temp_name_lock) == 88, "first lock");
_Static_assert(offsetof(_RuntimeGlobals, exception_report_lock) == 208, "last lock");
_Static_assert(offsetof(_RuntimeGlobals, thread_slot) == 228, "thread slot");
_Static_assert(offsetof(_RuntimeGlobals, exit_list) == 232, "exit list");
_Static_assert(sizeof(_RuntimeGlobals) == 264, "RuntimeGlobals");
_Static_assert(offsetof(_ThreadData, default_heap) == 12, "default heap");
_Static_assert(offsetof(_ThreadData, cxx_state) == 64, "C++ state");
_Static_assert(offsetof(_ThreadData, errno_value) == 68, "errno");
_Static_assert(offsetof(_ThreadData, doserrno_value) == 72, "_doserrno");
_Static_assert(sizeof(_ThreadData) == 76, "ThreadData");
_Static_assert(sizeof(_SysPathInfo) == 24, "SysPathInfo");
_Static_assert(offsetof(_SysFindData, name) == 4, "SysFindData");
_Static_assert(sizeof(_SysKeyData) == 8, "SysKeyData");
_Static_assert(offsetof(_SysDateTime, milliseconds) == 12 && sizeof(_SysDateTime) == 14, "SysDateTime");
_Static_assert(sizeof(_ResultCodes) == 8, "ResultCodes");

int main(void) {
    /* The same fields, read at run time through the block. */
    _RuntimeGlobals *g = _PGLOBAL_PTR;
    _ThreadData *td = _CrtGetLocalData();
    say(g->env_array == _environ ? "environment array field\n" : "environment array field wrong\n");
    say(g->exit_list.capacity >= 0 && g->thread_slot != 0 ? "exit list and thread slot\n" : "tail fields wrong\n");
    say(td->random_seed == 1 && td->default_heap != 0 ? "thread record\n" : "thread record wrong\n");
    return 0;
}
