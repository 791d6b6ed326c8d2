#pragma once
// Root of the option tree: no values, no controls; hands streams on to the
// top-level pages unchanged.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageRoot : public Page {
public:
    PageRoot(Director* director, PageHandler* handler);

    IndexRange GetControlRange() const override { return {0, 0}; }
    IndexRange GetValueRange() const override { return {0, 0}; }
    const ControlTableRow* GetControlTable() const override { return nullptr; }
    const ValueTableRow* GetValueTable() const override { return nullptr; }
    void LoadStream(DataStream* stream) override;
    void SaveStream(DataStream* stream) override;

    void Clear();
};

}  // namespace OvMMPlayer::Option
