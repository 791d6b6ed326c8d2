// Choosing the subtitle language the user prefers among the languages the
// subtitle transform reports.
#pragma once

#include <functional>

namespace ovavf {
struct ISubtitleControl;
}

namespace OvMMPlayer {

// True when the language or stream name carries a marker of the preferred
// language (0 Korean, 1 English; any other value prefers nothing). Hangul
// words count anywhere in the name; a Latin code only where a word begins,
// so "en" finds "English" and "ENCC" but not "French".
bool NameHasLanguageMarker(const wchar_t* name, int language);

// The three passes over the transform's groups and languages: the first
// preferred language, else a SAMI language, else group 0 with the first
// picture language, after which pickStream picks an embedded stream.
// False when the transform reports no language (nothing was touched).
bool SelectSubtitleLanguage(ovavf::ISubtitleControl* subtitles, const std::function<bool(const wchar_t*)>& preferred,
                            const std::function<void()>& pickStream);

}  // namespace OvMMPlayer
