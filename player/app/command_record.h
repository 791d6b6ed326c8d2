#pragma once
// One command for the player, from the command line or from a second start:
// a kind, an owned argument text, whether the window shows while it runs,
// and the registration mode of the file-type command.
// Winsock before anything that pulls in windows.h.
#include <winsock2.h>
#include <windows.h>

class CPlayView;

enum CommandKind : int {
    kCommandOpenFile = 0,      // "of"
    kCommandOpenDvd = 1,       // "opendvd"
    kCommandOpenCd = 2,        // "opencd"
    kCommandOpenUrl = 3,       // "openurl"
    kCommandOpenBda = 4,       // "openbda"
    kCommandOpenWdm = 5,       // "openwdm"
    kCommandLoadConfig = 6,    // "lc"
    kCommandLoadPlayList = 7,  // "lp"
    kCommandInstallSkin = 8,   // "ls"
    kCommandSubtitleLink = 9,  // "ds"
    kCommandEmbedding = 10,    // "Embedding"
    kCommandRegister = 11,     // "/setup"
    kCommandAfterUpdate = 12,  // "-updateprocess"
    kCommandNone = 13,
};

enum RegistrationMode : int {
    kRegisterAll = 0,
    kRegisterSimple = 1,
    kRegisterNone = 2,
    kRegisterClear = 3,
};

class CommandRecord {
public:
    CommandRecord() = default;
    ~CommandRecord();
    CommandRecord(const CommandRecord&) = delete;
    CommandRecord& operator=(const CommandRecord&) = delete;

    // Sets the kind from a command word: one leading '-' skipped, then the
    // first table word that the word begins with (case-sensitive).
    bool MatchWord(const wchar_t* word);
    // Carries the record out on the view; the result column of the table.
    bool Execute(CPlayView* view);
    // Kind 12: the server key of the drop target and the URL protocol.
    void RunUpdateRegistration();

    // The hand-over form: kind, length N in UTF-16 units, N units of text
    // (little-endian, no terminator). A record without argument text gives 0
    // and no buffer; the caller frees the new[] buffer.
    size_t Serialize(BYTE** buffer) const;
    // False, with the record unchanged, for bytes that do not hold a record.
    bool Deserialize(const BYTE* bytes, size_t size);

    // Takes a copy (null for no text).
    void SetArgument(const wchar_t* text);
    const wchar_t* GetArgument() const { return m_argument; }

    int m_kind = kCommandNone;
    wchar_t* m_argument = nullptr;  // new[], owned
    bool m_show = true;
    int m_mode = kRegisterAll;
};

// Fills a fresh record from the argument vector (argv[0] is the program) and,
// for the registration command, the raw command line after the program name.
// False when there was no command line to interpret.
bool ParseCommandLine(CommandRecord& record, int argc, wchar_t** argv, const wchar_t* rawCommandLine);
