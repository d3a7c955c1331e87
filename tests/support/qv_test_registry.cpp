/*
 * Holds the program's one list of test classes.
 */
#include "support/qv_test.h"

namespace qvtest {

std::vector<Registration> &registry()
{
    // Built on first call, so static registrars can run in any order.
    static std::vector<Registration> r;
    return r;
}

} // namespace qvtest
