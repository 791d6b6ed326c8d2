#pragma once
// The member login that subtitle uploads send: the remembered one of the
// General page, or the one of this run when the user chose not to keep it.
#include <stdexcept>
#include <string>

namespace OvMMPlayer::Web {

// Raised when there is no General page to read from; its text is empty.
struct SavedLoginUnavailable : std::runtime_error {
    SavedLoginUnavailable() : std::runtime_error("") {}
};

// Plain values, or empty when none is kept.
std::wstring GetSavedLoginId();
std::wstring GetSavedLoginPassword();

// A login kept in memory only, protected like the stored one.
void KeepLoginForThisRun(const std::wstring& id, const std::wstring& password);
void ForgetLoginForThisRun();

}  // namespace OvMMPlayer::Web
