/*
 * Enforces the cost and depth limits of one decode by throwing once a running total goes over its
 * bound.
 */
#include "platform/net/amf/AmfLimits.h"

#include "platform/net/amf/AmfError.h"

namespace platform::amf {

void DecodeBudget::charge(std::size_t cost) {
    spent_ += cost;
    if (spent_ > limits_.maxCost) throw AmfError("decoded data over the size limit");
}

// A throw here means DepthGuard was never constructed and its destructor will not run, so the
// count is taken back first.
void DecodeBudget::enter() {
    if (++depth_ > limits_.maxDepth) {
        --depth_;
        throw AmfError("values nested too deep");
    }
}

}  // namespace platform::amf
