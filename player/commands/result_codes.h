#pragma once
// The result codes the player shows to the user. The high bits pick the
// table (error 0x8…, failure 0x7…, confirmation 0x01…, else normal), the
// code its row in the language file's "//defcodes" section.

enum ResultCode : int {
    kErrorGeneric = static_cast<int>(0x80000001u),
    kErrorFileNotFound = static_cast<int>(0x80000002u),
    kErrorCannotOpenFile = static_cast<int>(0x80000003u),
    kErrorNotExistFile = static_cast<int>(0x80000004u),
    kErrorCannotLoadSkin = static_cast<int>(0x80000005u),
    kErrorCannotLoadDefaultSkin = static_cast<int>(0x80000006u),

    kFailGeneric = 0x70000001,
    kFailNoActionChosen = 0x70000002,
    kFailNoKeyChosen = 0x70000003,
    kFailCannotOpenFile = 0x70000004,
    kFailMustUseTransform = 0x70000005,
    kFailCannotLoadSkin = 0x70000006,
    kFailCannotSearchCodec = 0x70000007,

    kNormalSuccess = 0,
    kNormalAlertSavePassword = 1,
    kNormalNoUpdate = 2,
    kNormalSubtitleExists = 3,

    kConfirmDelete = 0x01000001,
    kConfirmRename = 0x01000002,
    kConfirmRestore = 0x01000003,
    kConfirmExist = 0x01000004,
    kConfirmMustUseTransform = 0x01000005,
    kConfirmCannotLoadSkin = 0x01000006,
    kConfirmReloadSubtitle = 0x01000007,
    kConfirmUploadSubtitle = 0x01000008,
    kConfirmUploadSubtitleView = 0x01000009,
    kConfirmCannotLoadFilter = 0x0100000A,
    kConfirmUpdateProgram = 0x0100000B,
    kConfirmRemoveAuth = 0x0100000C,
    kConfirmSubfolderLoad = 0x0100000D,
    kConfirmAssociateStandalone = 0x0100000E,
    kConfirmSkinFileExists = 0x0100000F,
    kConfirmNoCodec = 0x01000010,
};

// What a confirmation box answered.
inline constexpr int kResultConfirmed = 2;
inline constexpr int kResultCancelled = 4;
