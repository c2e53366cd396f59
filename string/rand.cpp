// rand and srand: one sequence per thread, its seed in the runtime record.
#include "runtime/runtime_data.h"
#include "string/string_functions.h"

namespace vrx {

void srand(unsigned seed) { _CrtGetLocalData()->random_seed = seed; }

int rand() {
    ThreadData *td = _CrtGetLocalData();
    td->random_seed = td->random_seed * 1103515245u + 12345u;
    return static_cast<int>((td->random_seed >> 16) & 32767u);
}

}  // namespace vrx
