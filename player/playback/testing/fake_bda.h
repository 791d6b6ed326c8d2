// A digital TV chain for the BDA player's tests, standing where the system's
// classes stand (Wine has none): the system tuning spaces with an "ATSC"
// space, the ATSC locator, a network provider taking tune requests, a tuner
// behind a device moniker reporting the signal of the tuned channel, a
// receiver component and a transport information filter in their BDA
// categories (the latter serving virtual channel tables), and the MPEG-2
// demultiplexer, whose one output is a picture the renderer takes.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace PlaybackTest {

struct BdaChannel {
    bool locked = true;
    long quality = 80;
    std::vector<BYTE> terrestrialTable;  // whole sections, table id first
    std::vector<BYTE> cableTable;
};

// What the chain of this process was asked, and how it answers.
struct BdaLog {
    std::wstring spaceName = L"ATSC";
    bool withReceiver = true;
    std::map<long, BdaChannel> channels;  // by physical channel; others have no signal
    // Set to 1 when the provider takes the tune request of this physical channel.
    volatile char* cancelAt = nullptr;
    long cancelChannel = 0;

    // "freq 217250 phys 23 major -1 minor -1 mod 20"; "freq -" when no carrier was put.
    std::vector<std::wstring> Tunes();
    std::vector<BYTE> TableFor(BYTE tableId);
    void Reset();

    // Used by the fakes.
    void AddTune(std::wstring text, long physical);
    long Tuned();

private:
    std::mutex lock_;
    std::vector<std::wstring> tunes_;
    long tuned_ = -1;
};
BdaLog& GetBdaLog();

// A virtual channel table section (table id and length first) of one channel.
std::vector<BYTE> VirtualChannelSection(BYTE tableId, const wchar_t* shortName, int major, int minor,
                                        int modulation);

// Registers every class of the chain while it lives.
class BdaRegistration {
public:
    BdaRegistration();
    ~BdaRegistration();
    BdaRegistration(const BdaRegistration&) = delete;
    BdaRegistration& operator=(const BdaRegistration&) = delete;
    bool Registered() const { return registered_; }
    // The tuner's moniker display name, for the Device page's "TvBdaDevice".
    std::wstring TunerDisplayName() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    bool registered_ = false;
};

}  // namespace PlaybackTest
