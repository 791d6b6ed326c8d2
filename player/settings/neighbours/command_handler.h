#pragma once
// The command handler as the option pages use it.
namespace OvMMPlayer {

class CommandHandler {
public:
    virtual ~CommandHandler() = default;
    // Shows the command's on-screen text while no state notification runs.
    virtual void ShowCommandOSD(int commandId);
    // Runs the command's handler; false when it has none.
    virtual bool Execute(int /*commandId*/) { return false; }
};

}  // namespace OvMMPlayer
