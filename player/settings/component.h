#pragma once

namespace OvMMPlayer::Option {

// Base of the option tree nodes.
class Component {
public:
    virtual ~Component() = default;
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual void OnChanged() {}
    virtual void OnReset() {}
};

}  // namespace OvMMPlayer::Option
