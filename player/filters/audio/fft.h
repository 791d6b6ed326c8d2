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

private:
    void* m_forward = nullptr;
    void* m_inverse = nullptr;
};

}  // namespace OvMMPlayer
