// _endthread: the calling thread's runtime record goes, then the thread.
#include "process/threads.h"
#include "runtime/sys/sys.h"
#include "runtime/thread_data.h"

namespace vrx {

void _endthread() {
    thread_data_release_current();
    _SysExitThread(0);
}

}  // namespace vrx
