// When the demultiplexing thread may queue more packets, and when the pins'
// delivery threads yield the processor to it.
#pragma once

#include <windows.h>

#include <vector>

namespace Buffering {
constexpr int kDryCount = 5;  // a non-sparse queue below this is drying up
constexpr int kDryBytes = 10240;
constexpr int kRefillBytes = 3412;  // ... unless it still holds this much
constexpr int kRestoreCount = 666;  // back to normal priority above these totals
constexpr int kRestoreBytes = 3495253;
constexpr int kFullCount = 1000;  // all pins together: stop queueing
constexpr int kFullBytes = 5242879;
constexpr int kPinByteLimit = 524288000;  // one pin never exceeds this
// A demultiplexer waiting on full queues is woken when they fall below these (or a
// pin dries up): one wake per some hundred packets taken instead of one per packet.
constexpr int kLowWaterCount = kFullCount * 3 / 4;
constexpr int kLowWaterBytes = kFullBytes / 4 * 3;
constexpr LONG kPriorityNormal = 0;
constexpr LONG kPriorityBelowNormal = -1;
}  // namespace Buffering

// What the buffering test needs of an output pin.
class IBufferedPin {
public:
    virtual int QueueCount() = 0;
    virtual int QueueBytes() = 0;
    virtual void QueueState(int& count, int& bytes)
    {
        count = QueueCount();
        bytes = QueueBytes();
    }
    virtual bool IsSparseStream() = 0;
    // Applies to the delivery thread when it exists; no-op otherwise.
    virtual void SetDeliveryThreadPriority(int priority) = 0;

protected:
    ~IBufferedPin() = default;
};

// A non-sparse queue this short lets the demultiplexer go on whatever the others hold.
inline bool IsDryingUp(int count, int bytes)
{
    return count < Buffering::kDryCount || bytes < Buffering::kDryBytes;
}

// activePins: the pins of the current pass; allPins: every output pin.
// priority is the filter's remembered delivery priority, updated here.
bool WantsMoreData(const std::vector<IBufferedPin*>& activePins, const std::vector<IBufferedPin*>& allPins,
                   LONG& priority);
