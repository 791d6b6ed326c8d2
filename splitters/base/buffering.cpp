/*
 * Weighs how full the output queues are to tell the demultiplexing thread whether to go on,
 * lowering or restoring the delivery threads' priority on the way. The caller's priority variable
 * carries the state between calls, so the threads are touched only when it changes.
 */
#include "splitters/base/buffering.h"

using namespace Buffering;

namespace {
void SetAll(const std::vector<IBufferedPin*>& pins, int threadPriority)
{
    for (IBufferedPin* pin : pins)
        pin->SetDeliveryThreadPriority(threadPriority);
}
}  // namespace

bool WantsMoreData(const std::vector<IBufferedPin*>& activePins, const std::vector<IBufferedPin*>& allPins,
                   LONG& priority)
{
    int totalCount = 0, totalBytes = 0;
    for (IBufferedPin* pin : activePins) {
        int count = 0, bytes = 0;
        pin->QueueState(count, bytes);
        if (!pin->IsSparseStream() && IsDryingUp(count, bytes)) {
            // One packet of 4000 bytes is drying up but exceeds 3412, so the threads keep their
            // priority.
            if (priority == kPriorityBelowNormal || (count >= 1 && bytes > kRefillBytes))
                return true;
            SetAll(allPins, THREAD_PRIORITY_BELOW_NORMAL);
            priority = kPriorityBelowNormal;
            return true;
        }
        totalCount += count;
        totalBytes += bytes;
    }
    // The totals cover only the active pins, whereas the new priority goes to every pin.
    if (priority != kPriorityNormal && (totalCount > kRestoreCount || totalBytes > kRestoreBytes)) {
        SetAll(allPins, THREAD_PRIORITY_NORMAL);
        priority = kPriorityNormal;
    }
    return !(totalCount >= kFullCount || totalBytes > kFullBytes);
}
