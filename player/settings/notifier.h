/*
 * Interface with one parameterless call, implemented by whoever wants the signal.
 */
#pragma once

namespace OvMMPlayer {

class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void Notify() = 0;
};

}  // namespace OvMMPlayer
