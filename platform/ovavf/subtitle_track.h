// Text subtitles of a loaded file (SubRip), their timing, and their pictures:
// painted with GDI into A8R8G8B8 surfaces whose alpha is transparency, and
// blended into output frames when the transform draws subtitles itself.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/ovavf/picture_pipeline.h"

namespace ovavf {

struct SubtitleLine {
    LONGLONG start = 0;  // 100-ns units, as in the file
    LONGLONG stop = 0;
    std::wstring text;  // lines separated by '\n'
};

// Parses SubRip text (UTF-8 with or without mark, UTF-16LE with mark, else the ANSI code page).
bool ParseSubRip(const std::string& bytes, std::vector<SubtitleLine>* lines);

struct SubtitleLayout {
    SubtitleStyle style;
    BOOL placementOverride = FALSE;
    int placementX = 50;  // percent: horizontal centre of the text
    int placementY = 90;  // percent: bottom of the text
};

// Text of one sample of an embedded text stream, by the stream's kind: plain
// text, or an SSA/ASS event whose fields before the text are skipped and whose
// override blocks and drawings are dropped. Empty when nothing shows.
enum class EmbeddedText { kPlain, kSsaEvent, kStyledEvent };
std::wstring TextOfSample(EmbeddedText kind, const BYTE* data, long size);

class SubtitleTrack {
public:
    bool Load(const std::wstring& path);
    // The lines come from a stream of the media, as they arrive.
    void BeginStream(const std::wstring& name);
    // Adds a line of the stream in time order; false when it was there already
    // (a seek delivers lines again).
    bool AddLine(const SubtitleLine& line);
    void Clear();
    bool Loaded() const { return !m_name.empty(); }
    bool FromStream() const { return Loaded() && m_path.empty(); }
    // The loaded file; empty for a stream.
    const std::wstring& Path() const { return m_path; }
    // The file's name or the stream's.
    const std::wstring& Name() const { return m_name; }
    const std::vector<SubtitleLine>& Lines() const { return m_lines; }

    void SetTiming(int delayMs, int mul, int div);
    void GetTiming(int* delayMs, int* mul, int* div) const;
    // Start and stop of line i on the video's clock.
    LONGLONG StartOf(size_t i) const;
    LONGLONG StopOf(size_t i) const;
    // The line shown at a video time, or -1.
    int LineAt(LONGLONG time) const;
    // First line that has not ended at the time, or -1.
    int FirstNotEnded(LONGLONG time) const;

private:
    std::wstring m_path;
    std::wstring m_name;
    std::vector<SubtitleLine> m_lines;
    int m_delayMs = 0, m_mul = 1, m_div = 1;
};

// Paints text into a cleared A8R8G8B8 surface (0xFF000000 = transparent) of the
// given size; bounds gets the painted rectangle. False when nothing was painted.
bool PaintSubtitle(const std::wstring& text, const SubtitleLayout& layout, BYTE* bits, int pitch, int width, int height,
                   RECT* bounds);

// Blends such a surface (same size as the target) into an output frame within bounds.
void BlendSubtitle(const BYTE* argb, int pitch, const RECT& bounds, const OutputTarget& target);

}  // namespace ovavf
