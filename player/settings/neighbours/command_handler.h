#pragma once
// The command handler as the option pages use it.
namespace OvMMPlayer {

class CommandHandler {
public:
    virtual ~CommandHandler() = default;
    // Shows the command's on-screen text while no state notification runs.
    virtual void ShowCommandOSD(int commandId);
};

}  // namespace OvMMPlayer
