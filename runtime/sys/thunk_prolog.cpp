// __QVRThunkProlog: the prolog of calls into 16-bit entries.
#include "runtime/sys/sys.h"

namespace vrx {

// The prolog exists so that the stack area a 16-bit entry receives does not
// straddle a 64 KB boundary.  No 16-bit entry is ever called from this
// library, so no stack area is ever handed to one and the caller's frame can
// stay where it is: returning at once leaves every register and the stack as
// the caller had them, which is all a caller of the prolog may rely on.
void __QVRThunkProlog() {}

}  // namespace vrx
