// An MP4 or QuickTime file: walks the top-level atoms over a byte stream and
// builds the movie from the first "moov" (inflating a compressed one).
#pragma once

#include <memory>
#include <vector>

#include "platform/mp4/ap4_track.h"

class AP4_File {
public:
    // Largest movie header (and inflated compressed header) the kit loads.
    static constexpr AP4_LargeSize kMaxMovieSize = 1ull << 30;

    AP4_File(AP4_ByteStream& stream, AP4_AtomFactory& factory);
    ~AP4_File();
    AP4_File(const AP4_File&) = delete;
    AP4_File& operator=(const AP4_File&) = delete;

    AP4_Movie* GetMovie() const { return m_movie.get(); }
    // Top-level atoms other than the movie: type, position and size only.
    const std::vector<std::unique_ptr<AP4_Atom>>& GetTopLevelAtoms() const { return m_top; }

private:
    std::unique_ptr<AP4_Atom> ReadMovieAtom(AP4_Position pos, AP4_LargeSize size, AP4_UI32 header);

    AP4_ByteStream& m_stream;
    AP4_AtomFactory& m_factory;
    std::vector<std::unique_ptr<AP4_Atom>> m_top;
    std::unique_ptr<AP4_Movie> m_movie;
};

// Replaces a "cmov" child of moov by the children of the movie header it
// compresses; leaves moov as it is when the data is not zlib or does not inflate.
void AP4_ExpandCompressedMovie(AP4_Atom& moov, AP4_AtomFactory& factory);
