#pragma once
// The face name the text options start with: the first of the Korean faces
// the screen has, else "Arial".
namespace OvMMPlayer::Option {

const wchar_t* DefaultFaceName();

}  // namespace OvMMPlayer::Option
