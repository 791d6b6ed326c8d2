#pragma once
// Complex FFT of the pitch shifter: interleaved (re, im) pairs, in place,
// unnormalised; sign -1 is the forward transform (e^-i), +1 the inverse.
namespace OvMMPlayer {

// n must be a power of two.
void ComplexFft(float* data, int n, int sign);
// cos and sin of 2 pi / m for m = 2, 4, ..., 8192, computed once; false for
// other sizes.
bool FftTwiddle(int m, float* c, float* s);

// 1024-point transforms through the codec library when it offers them, else
// through ComplexFft. The one place the pitch shifter transforms.
class Fft1024 {
public:
    Fft1024();
    ~Fft1024();
    Fft1024(const Fft1024&) = delete;
    Fft1024& operator=(const Fft1024&) = delete;

    void Forward(float* data);
    void Inverse(float* data);
    bool UsesLibrary() const { return m_forward && m_inverse; }

    // The same transforms with the input already in the order the library's
    // permute would give: complex value k placed at InputOrder()[k]. That
    // spares the permute's own pass and copy when the caller writes the
    // input anyway. Without the library the order is the natural one.
    const unsigned short* InputOrder(bool inverse) const { return m_order[inverse ? 1 : 0]; }
    void ForwardPlaced(float* data);
    void InversePlaced(float* data);

private:
    void LearnOrder(int which);

    void* m_forward = nullptr;
    void* m_inverse = nullptr;
    // The library's calc when both contexts and its permute are there.
    void (*m_calc)(void* context, void* data) = nullptr;
    unsigned short m_order[2][1024];
};

}  // namespace OvMMPlayer
