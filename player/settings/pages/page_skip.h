#pragma once
// Opening and ending skips and the list of stretches playback jumps over.
#include <vector>

#include "player/settings/page.h"

namespace OvMMPlayer::Option {

struct SkipRange {
    int start;     // seconds from the beginning
    int duration;  // seconds
};

class PageSkip : public PageTables<Page, 6, 9472, 9489> {
public:
    PageSkip(Director* director, PageHandler* handler) : PageTables(L"Skip", director, handler) {}

    enum : int { kUseSkip, kUseSkipOpening, kSkipOpeningSec, kUseSkipClose, kSkipCloseSec };

    bool CreateValues() override;
    void RefreshValue(Value* value) override;
    void LoadRegistry() override;
    void SaveRegistry() override;
    void LoadValues(DataStream* stream) override;
    void SaveValues(DataStream* stream) override;

    // Appends the range when it starts at 0 or later and lasts at least a second.
    void AddRange(int start, int duration);
    // Replaces the range at the position; nothing for a position not in the list.
    void SetRange(int position, int start, int duration);
    void RemoveRange(int position);
    // Null when the position is not in the list.
    const SkipRange* GetSkipRange(int position) const;
    int GetRangeCount() const { return static_cast<int>(m_ranges.size()); }

protected:
    void FillValueTable() override;
    void FillControlTable() override;

private:
    bool IsOn(int index) const;
    void EnableDependents(int index, bool enable);

    std::vector<SkipRange> m_ranges;
};

}  // namespace OvMMPlayer::Option
