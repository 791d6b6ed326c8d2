// The binary contract of the outside filter library ovavf.dll: class identifiers,
// the private interfaces with their exact vtable slots, the records they exchange
// and the feature numbers the transforms understand. The player and the library
// both include this header; nothing else declares these interfaces. Include it
// before the system DirectShow headers (its string class needs the formatting
// functions those deprecate).
//
// Slot numbers count IUnknown's three operations as 0 to 2. A slot the callers
// name without saying what it does is declared as a ReservedNN operation whose
// default body answers E_NOTIMPL, so implementations only override what they do.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

#include <cstddef>

#include "platform/mfc/afxstr.h"
#include "platform/ovavf/winamp_dsp_bridge.h"

namespace ovavf {

// ---- filters
inline constexpr CLSID CLSID_VideoTransform = {
    0xA7054EDF, 0x944B, 0x4021, {0x90, 0x0A, 0x92, 0xF6, 0x35, 0x4B, 0x77, 0x84}};
inline constexpr CLSID CLSID_AudioTransform = {
    0x636B46DC, 0x32A8, 0x4985, {0xAB, 0xA4, 0xC2, 0x6C, 0x50, 0x43, 0x3B, 0xEB}};
inline constexpr CLSID CLSID_MpegDecoder = {
    0x6204A766, 0xF240, 0x4A76, {0x88, 0x45, 0xC4, 0x48, 0xD3, 0x9C, 0x38, 0x9E}};

inline constexpr wchar_t kVideoTransformName[] = L"MORVA Video/Transform";
inline constexpr wchar_t kSubtitleTransformName[] = L"MORVA Subtitle/Transform";
inline constexpr wchar_t kAudioTransformName[] = L"MORVA Audio/Transform";
inline constexpr wchar_t kMpegDecoderName[] = L"MORVA MPEG Decoder";

// ---- interface identifiers
inline constexpr IID IID_ITransformControl = {
    0x26BDADDA, 0xCA38, 0x45A6, {0xB1, 0x16, 0xFB, 0xE6, 0xF2, 0xE2, 0x9F, 0xE4}};
inline constexpr IID IID_ISubtitleControl = {
    0x7B63FB53, 0x9B48, 0x48C2, {0xB8, 0xD3, 0x64, 0x44, 0x6E, 0xA2, 0xB6, 0x76}};
inline constexpr IID IID_IVideoTransformInfo = {
    0xDDFD060B, 0x8058, 0x44BE, {0x8F, 0x9A, 0x28, 0x94, 0xDE, 0xA1, 0x46, 0xF9}};
inline constexpr IID IID_IAudioTransformControl = {
    0x35F7BFB4, 0x2C28, 0x4FF6, {0xA9, 0xCA, 0x52, 0x0A, 0x8F, 0xAF, 0x14, 0x11}};
// Identifiers of our own choosing: the player never asks for these by identifier
// (the mixer control is handed out, the provider is handed to the picture queue).
inline constexpr IID IID_IMixerColorControl = {
    0x5C0E4E61, 0x8F1D, 0x4B8A, {0x9E, 0x36, 0x41, 0x7A, 0x2D, 0x90, 0xC3, 0x15}};
inline constexpr IID IID_ISubtitleImageProvider = {
    0x0B7A1E2C, 0x63D4, 0x4F0E, {0xA5, 0x1B, 0x8C, 0x92, 0x3E, 0x47, 0xD6, 0x0A}};

// ---- feature numbers of ITransformControl (video transform)
namespace feature {
inline constexpr int kCurrentFrame = 14;       // read: frames delivered since the stream started
inline constexpr int kFrameRate = 15;          // read: frames per second x 1000
inline constexpr int kContrast = 201;          // 0..200, 100 neutral
inline constexpr int kBrightness = 202;        // -128..128, 0 neutral
inline constexpr int kHue = 203;               // -180..180 degrees, 0 neutral
inline constexpr int kSaturation = 204;        // 0..200, 100 neutral
inline constexpr int kColourProcessing = 205;  // switch: the four above apply while on
inline constexpr int kFlipOutput = 301;        // upside down after every other step
inline constexpr int kResize = 701;            // switch: the output takes the size below
inline constexpr int kResizeWidth = 702;
inline constexpr int kResizeHeight = 705;
inline constexpr int kSubtitlesBurned = 1009;  // read: subtitles are drawn into the frames
inline constexpr int kDecodeThreads = 1047;    // 21 frame threads on all cores, 1 one thread
inline constexpr int kFlip = 1101;             // switch for 1112 and 1113
inline constexpr int kFlipVertical = 1112;
inline constexpr int kFlipHorizontal = 1113;
inline constexpr int kCrop = 1201;      // switch: the four margins below are cut off
inline constexpr int kCropLeft = 1202;  // pixels of the decoded picture
inline constexpr int kCropTop = 1203;
inline constexpr int kCropRight = 1204;
inline constexpr int kCropBottom = 1205;
inline constexpr int kDeinterlace = 1401;      // switch
inline constexpr int kDeinterlaceMode = 1403;  // 1 frame rate kept, 2 field rate (yadif modes 0, 1)
inline constexpr int kCaptureStart = 2001;     // 1 starts a continuous capture, 0 stops it
inline constexpr int kCaptureFolder = 2004;    // text
inline constexpr int kCapturePrefix = 2005;    // text
inline constexpr int kCaptureFormat = 2007;    // 0 BMP, 1 packed bitmap for a window
inline constexpr int kCaptureMode = 2008;      // 0 one file, 2 continuous, 3 clipboard, 4 window
inline constexpr int kCaptureFirst = 2010;     // frame numbers bounding a continuous capture
inline constexpr int kCaptureLast = 2011;
inline constexpr int kCaptureQuality = 2012;
inline constexpr int kCaptureGap = 2014;         // frames between two continuous captures
inline constexpr int kCaptureWindow = 2016;      // HWND receiving WM_COPYDATA, 0 none
inline constexpr int kCaptureIndex = 2017;       // echoed as COPYDATASTRUCT::dwData
inline constexpr int kCaptureSubtitles = 2018;   // captured frames include subtitles
inline constexpr int kOutputColourSpace = 7000;  // flags: 0x1 YV12, 0x20 YUY2, 0x8000 RGB32, 0x10000001 I420
inline constexpr int kSubtitleMode = 9800;       // the filter serves as the subtitle transform
}  // namespace feature

// ---- feature numbers of ITransformControl (audio transform)
namespace audio_feature {
inline constexpr int kOutputBits = 1310;      // sample-format code below; 15 automatic
inline constexpr int kAmplify = 2401;         // switch: the level below applies while on
inline constexpr int kAmplifyLevel = 2403;    // percent, 100 unchanged
inline constexpr int kEqualizer = 2431;       // switch: the ten bands below apply while on
inline constexpr int kEqualizerBand0 = 2433;  // bands 2433..2438, 2440..2443 (2439 unused);
inline constexpr int kEqualizerBand9 = 2443;  // 0..1000, 500 flat, +-12 dB at the ends
inline constexpr int kDsp = 2461;             // switch: blocks go through the DSP module
inline constexpr int kChannelLayout = 2482;   // layout code; 16 keeps the input's
inline constexpr int kResample = 2531;        // switch: output at the rate below
inline constexpr int kResampleRate = 2534;    // Hz
}  // namespace audio_feature

// Sample-format codes (feature 1310 and AudioStreamInfo::sampleFormat).
inline constexpr int kSampleAuto = 15;
inline constexpr int kSample16 = 1;
inline constexpr int kSample24 = 2;
inline constexpr int kSample32 = 4;
inline constexpr int kSampleFloat = 8;
inline constexpr int kSample8 = 0x20;
inline constexpr int kSampleDouble = 0x10000;

// Channel layout codes of feature 2482.
inline constexpr int kLayoutKeep = 16;

// Equalizer band centres in Hz, band 0 first.
inline constexpr int kEqualizerBands = 10;
inline constexpr int kEqualizerCentres[kEqualizerBands] = {31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
inline constexpr int EqualizerBandFeature(int band)
{
    return band < 6 ? audio_feature::kEqualizerBand0 + band : audio_feature::kEqualizerBand0 + band + 1;
}

inline constexpr int kColourSpaceYV12 = 0x1;
inline constexpr int kColourSpaceYUY2 = 0x20;
inline constexpr int kColourSpaceRGB32 = 0x8000;
inline constexpr int kColourSpaceI420 = 0x10000001;
inline constexpr int kColourSpaceNV12 = 0x100;

// Capture modes of feature 2008.
inline constexpr int kCaptureToFile = 0;
inline constexpr int kCaptureContinuous = 2;
inline constexpr int kCaptureToClipboard = 3;
inline constexpr int kCaptureToWindow = 4;

// GetFeatureInfo record: the caller zeroes it; minimum at byte 24, maximum at 28.
struct FeatureInfo {
    int id;
    int flags;  // 1 switch, 2 level, 4 read-only
    int defaultValue;
    int current;
    int reserved[2];
    int minimum;
    int maximum;
    int reserved2[4];
};
static_assert(sizeof(FeatureInfo) == 48 && offsetof(FeatureInfo, minimum) == 24 &&
              offsetof(FeatureInfo, maximum) == 28);

// Mixer colour properties.
enum MixerColourProperty { kMixerBrightness = 1, kMixerContrast = 2, kMixerHue = 3, kMixerSaturation = 4 };

// ---- records
// Subtitle text style, 152 bytes. Both sides of the interface rely on the
// offsets. The font name is the class library's string (one pointer to a
// reference-counted block); copies share it.
struct SubtitleStyle {
    RECT marginRect;      // +0
    int alignment;        // +16: keypad position 1..9
    int borderStyle;      // +20: 0 outline and shadow, 1 opaque box
    double outlineWidth;  // +24
    double shadowDepth;   // +32
    COLORREF colors[4];   // +40: primary, secondary, outline, shadow (0x00BBGGRR)
    BYTE alpha[4];        // +56
    int charSet;          // +60
    CString fontName;     // +64
    double fontSize;      // +72
    double fontScaleX;    // +80: percent
    double fontScaleY;    // +88
    double fontSpacing;   // +96
    int fontWeight;       // +104
    BYTE italic;          // +108
    BYTE underline;       // +109
    BYTE strikeOut;       // +110
    BYTE blur;            // +111
    double angleZ;        // +112
    double angleX;        // +120
    double angleY;        // +128
    int relativeTo;       // +136: 0 the window, 1 the video, 2 not set
    int textAlignment;    // +140
    int lineSpacing;      // +144

    SubtitleStyle() { SetDefault(); }

    void SetDefault()
    {
        marginRect = {20, 20, 20, 20};
        alignment = 2;
        borderStyle = 0;
        outlineWidth = 2.0;
        shadowDepth = 3.0;
        colors[0] = 0x00FFFFFF;
        colors[1] = 0x0000FFFF;
        colors[2] = 0;
        colors[3] = 0;
        alpha[0] = alpha[1] = alpha[2] = 0;
        alpha[3] = 128;
        charSet = DEFAULT_CHARSET;
        fontName = L"Arial";
        fontSize = 18.0;
        fontScaleX = fontScaleY = 100.0;
        fontSpacing = 0.0;
        fontWeight = FW_BOLD;
        italic = underline = strikeOut = blur = 0;
        angleZ = angleX = angleY = 0.0;
        relativeTo = 2;
        textAlignment = 2;
        lineSpacing = 0;
    }

    bool operator==(const SubtitleStyle& o) const
    {
        return EqualRect(&marginRect, &o.marginRect) && alignment == o.alignment && borderStyle == o.borderStyle &&
               outlineWidth == o.outlineWidth && shadowDepth == o.shadowDepth &&
               memcmp(colors, o.colors, sizeof(colors)) == 0 && memcmp(alpha, o.alpha, sizeof(alpha)) == 0 &&
               blur == o.blur && relativeTo == o.relativeTo && textAlignment == o.textAlignment &&
               lineSpacing == o.lineSpacing && charSet == o.charSet && fontName.Compare(o.fontName) == 0 &&
               fontSize == o.fontSize && fontScaleX == o.fontScaleX && fontScaleY == o.fontScaleY &&
               fontSpacing == o.fontSpacing && fontWeight == o.fontWeight && italic == o.italic &&
               underline == o.underline && strikeOut == o.strikeOut && angleZ == o.angleZ && angleX == o.angleX &&
               angleY == o.angleY;
    }
    bool operator!=(const SubtitleStyle& o) const { return !(*this == o); }
};
static_assert(sizeof(SubtitleStyle) == 152 && alignof(SubtitleStyle) == 8);
static_assert(offsetof(SubtitleStyle, alignment) == 16 && offsetof(SubtitleStyle, outlineWidth) == 24 &&
              offsetof(SubtitleStyle, colors) == 40 && offsetof(SubtitleStyle, alpha) == 56 &&
              offsetof(SubtitleStyle, charSet) == 60 && offsetof(SubtitleStyle, fontName) == 64 &&
              offsetof(SubtitleStyle, fontSize) == 72 && offsetof(SubtitleStyle, fontSpacing) == 96 &&
              offsetof(SubtitleStyle, fontWeight) == 104 && offsetof(SubtitleStyle, italic) == 108 &&
              offsetof(SubtitleStyle, blur) == 111 && offsetof(SubtitleStyle, angleZ) == 112 &&
              offsetof(SubtitleStyle, angleY) == 128 && offsetof(SubtitleStyle, relativeTo) == 136 &&
              offsetof(SubtitleStyle, textAlignment) == 140 && offsetof(SubtitleStyle, lineSpacing) == 144);

// Drawing surface handed to the subtitle painter. Pixels A8R8G8B8 with alpha as
// transparency (0xFF transparent, colours premultiplied by opacity). Pointers are
// pointer-sized here; the 32-bit fields keep their order.
struct SubtitleImageDesc {
    int kind = -1;  // 0 packed RGB
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int pitch = 0;
    int pitchUV = 0;
    BYTE* bits = nullptr;
    BYTE* bitsU = nullptr;
    BYTE* bitsV = nullptr;
    RECT videoRect = {};
    int filter = 0;
    int aspectX = 0;
    int aspectY = 0;
};

struct SubtitleTextEntry {
    CString text;
    RECT rect = {};
};

// One side of the audio transform's path (IAudioTransformControl slot 5); the
// caller reserves 576 bytes.
struct AudioStreamInfo {
    int reserved0;
    int sampleFormat;  // +4: sample-format code
    int sampleRate;    // +8
    int channels;      // +12
    int bitRate;       // bit/s of the input, 0 unknown
    int reserved20[10];
    wchar_t formatName[258];  // +60
};
static_assert(sizeof(AudioStreamInfo) == 576 && offsetof(AudioStreamInfo, sampleFormat) == 4 &&
              offsetof(AudioStreamInfo, channels) == 12 && offsetof(AudioStreamInfo, formatName) == 60);

// ---- interfaces
#define OVAVF_RESERVED(n)                                                                                              \
    virtual HRESULT STDMETHODCALLTYPE Reserved##n()                                                                    \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }

struct IMixerColorControl : IUnknown {
    virtual BOOL STDMETHODCALLTYPE IsSupported(int property) = 0;                              // 3
    virtual HRESULT STDMETHODCALLTYPE GetRange(int property, int* minimum, int* maximum) = 0;  // 4
    virtual HRESULT STDMETHODCALLTYPE GetDefault(int property, int* value) = 0;                // 5
    virtual HRESULT STDMETHODCALLTYPE SetValue(int property, int value) = 0;                   // 6
    virtual HRESULT STDMETHODCALLTYPE Refresh() = 0;                                           // 7
};

struct ITransformControl : IUnknown {
    OVAVF_RESERVED(03)
    OVAVF_RESERVED(04)
    virtual int STDMETHODCALLTYPE IsFeatureOn(int id) = 0;                // 5: the feature's value
    virtual HRESULT STDMETHODCALLTYPE SetFeature(int id, int value) = 0;  // 6
    OVAVF_RESERVED(07)
    OVAVF_RESERVED(08)
    OVAVF_RESERVED(09)
    virtual HRESULT STDMETHODCALLTYPE SetFeatureText(int id, LPCWSTR text) = 0;  // 10
    OVAVF_RESERVED(11)
    OVAVF_RESERVED(12)
    OVAVF_RESERVED(13)
    OVAVF_RESERVED(14)
    OVAVF_RESERVED(15)
    OVAVF_RESERVED(16)
    OVAVF_RESERVED(17)
    OVAVF_RESERVED(18)
    OVAVF_RESERVED(19)
    OVAVF_RESERVED(20)
    OVAVF_RESERVED(21)
    OVAVF_RESERVED(22)
    OVAVF_RESERVED(23)
    OVAVF_RESERVED(24)
    OVAVF_RESERVED(25)
    OVAVF_RESERVED(26)
    OVAVF_RESERVED(27)
    OVAVF_RESERVED(28)
    OVAVF_RESERVED(29)
    OVAVF_RESERVED(30)
    OVAVF_RESERVED(31)
    OVAVF_RESERVED(32)
    OVAVF_RESERVED(33)
    OVAVF_RESERVED(34)
    OVAVF_RESERVED(35)
    OVAVF_RESERVED(36)
    OVAVF_RESERVED(37)
    OVAVF_RESERVED(38)
    OVAVF_RESERVED(39)
    OVAVF_RESERVED(40)
    OVAVF_RESERVED(41)
    OVAVF_RESERVED(42)
    OVAVF_RESERVED(43)
    OVAVF_RESERVED(44)
    OVAVF_RESERVED(45)
    OVAVF_RESERVED(46)
    OVAVF_RESERVED(47)
    OVAVF_RESERVED(48)
    OVAVF_RESERVED(49)
    OVAVF_RESERVED(50)
    OVAVF_RESERVED(51)
    OVAVF_RESERVED(52)
    OVAVF_RESERVED(53)
    OVAVF_RESERVED(54)
    OVAVF_RESERVED(55)
    OVAVF_RESERVED(56)
    OVAVF_RESERVED(57)
    // 58: output format text into buffer (capacity in characters, terminator included).
    virtual HRESULT STDMETHODCALLTYPE GetOutputFormatText(LPWSTR buffer, int capacity) = 0;
    OVAVF_RESERVED(59)
    OVAVF_RESERVED(60)
    OVAVF_RESERVED(61)
    OVAVF_RESERVED(62)
    virtual HRESULT STDMETHODCALLTYPE GetFeatureInfo(int id, FeatureInfo* info) = 0;  // 63
    OVAVF_RESERVED(64)
    OVAVF_RESERVED(65)
    OVAVF_RESERVED(66)
    OVAVF_RESERVED(67)
    OVAVF_RESERVED(68)
    OVAVF_RESERVED(69)
    OVAVF_RESERVED(70)
    virtual HRESULT STDMETHODCALLTYPE ClearFeature(int id) = 0;  // 71
};

struct ISubtitleControl : IUnknown {
    // 3: path of the loaded subtitle file; at most MAX_PATH characters with the terminator
    // are written (callers pass 260 or more); a negative result when none is loaded.
    virtual HRESULT STDMETHODCALLTYPE GetFileName(LPWSTR buffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE LoadSubtitleFile(BSTR path) = 0;               // 4
    virtual HRESULT STDMETHODCALLTYPE GetLanguageCount(int* count) = 0;              // 5
    virtual HRESULT STDMETHODCALLTYPE GetLanguageName(int index, LPWSTR* name) = 0;  // 6: CoTaskMemFree
    virtual HRESULT STDMETHODCALLTYPE GetSelectedLanguage(int* index) = 0;           // 7
    virtual HRESULT STDMETHODCALLTYPE PutSelectedLanguage(int index) = 0;            // 8
    virtual HRESULT STDMETHODCALLTYPE GetHideSubtitles(BOOL* hide) = 0;              // 9
    virtual HRESULT STDMETHODCALLTYPE PutHideSubtitles(BOOL hide) = 0;               // 10
    // 11: a private graph event (0x8100) the transform raised, handed back
    // by the play view with its second parameter first.
    virtual HRESULT STDMETHODCALLTYPE OnPrivateEvent(LONG_PTR second, LONG_PTR first)
    {
        (void)second;
        (void)first;
        return E_NOTIMPL;
    }
    OVAVF_RESERVED(12)
    // 13, 14: placement in percent of the picture (x from the left, y from the top).
    virtual HRESULT STDMETHODCALLTYPE GetPlacement(BOOL* override, int* x, int* y) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutPlacement(BOOL override, int x, int y) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStyleFlags(BOOL* flag1, BOOL* forced, BOOL* flag3) = 0;  // 15
    virtual HRESULT STDMETHODCALLTYPE PutStyleFlags(BOOL flag1, BOOL forced, BOOL flag3) = 0;     // 16
    virtual HRESULT STDMETHODCALLTYPE GetTextStyle(SubtitleStyle* style) = 0;                     // 17
    OVAVF_RESERVED(18)
    virtual HRESULT STDMETHODCALLTYPE PutTextStyle(const SubtitleStyle* style) = 0;  // 19
    OVAVF_RESERVED(20)
    OVAVF_RESERVED(21)
    OVAVF_RESERVED(22)
    OVAVF_RESERVED(23)
    OVAVF_RESERVED(24)
    OVAVF_RESERVED(25)
    OVAVF_RESERVED(26)
    virtual HRESULT STDMETHODCALLTYPE GetSubtitleTiming(int* delayMs, int* speedMul, int* speedDiv) = 0;  // 27
    virtual HRESULT STDMETHODCALLTYPE PutSubtitleTiming(int delayMs, int speedMul, int speedDiv) = 0;     // 28
    OVAVF_RESERVED(29)
    OVAVF_RESERVED(30)
    OVAVF_RESERVED(31)
    OVAVF_RESERVED(32)
    OVAVF_RESERVED(33)
    OVAVF_RESERVED(34)
    OVAVF_RESERVED(35)
    OVAVF_RESERVED(36)
    OVAVF_RESERVED(37)
    OVAVF_RESERVED(38)
    OVAVF_RESERVED(39)
    OVAVF_RESERVED(40)
    OVAVF_RESERVED(41)
    OVAVF_RESERVED(42)
    virtual HRESULT STDMETHODCALLTYPE PutAutoLineBreak(BOOL on) = 0;                      // 43
    virtual HRESULT STDMETHODCALLTYPE GetGroupCount(int* count) = 0;                      // 44
    virtual HRESULT STDMETHODCALLTYPE GetGroupLanguageCount(int group, int* count) = 0;   // 45
    virtual HRESULT STDMETHODCALLTYPE GetGroupState(int group, BOOL* selectAll) = 0;      // 46
    virtual HRESULT STDMETHODCALLTYPE GetGroupFlag(int group, BOOL* flag) = 0;            // 47
    virtual HRESULT STDMETHODCALLTYPE GetGroupStreamCount(int group, int* count) = 0;     // 48: kind 1 or 2
    virtual HRESULT STDMETHODCALLTYPE GetLanguageKind(int index, int* kind) = 0;          // 49
    virtual HRESULT STDMETHODCALLTYPE GetGroupExclusive(int group, BOOL* exclusive) = 0;  // 50
    virtual HRESULT STDMETHODCALLTYPE SetGroupState(int group, BOOL selectAll) = 0;       // 51
    virtual HRESULT STDMETHODCALLTYPE SetSubtitlePresenter(IUnknown* presenter) = 0;      // 52
    // 53: start and end of the line shown now (100-ns units).
    virtual HRESULT STDMETHODCALLTYPE GetCurrentLine(LONGLONG* start, LONGLONG* stop) = 0;
    virtual BOOL STDMETHODCALLTYPE IsVideoSizeKnown() = 0;                   // 54
    virtual HRESULT STDMETHODCALLTYPE SetPictureTarget(BOOL presenter) = 0;  // 55
    // 56: the subtitle picture for a time as a bitmap over the colour key; state in/out.
    virtual HRESULT STDMETHODCALLTYPE GetPicture(LONGLONG time, HBITMAP* bitmap, RECT* destination, COLORREF colourKey,
                                                 int* state) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVideoSize(int width, int height) = 0;         // 57
    virtual HRESULT STDMETHODCALLTYPE SetSubtitleOutputMode(int mode) = 0;             // 58
    virtual HRESULT STDMETHODCALLTYPE SetTiming(double frameRate, LONGLONG time) = 0;  // 59
};

struct IVideoTransformInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ShowOsdText(LPCWSTR text, int milliseconds) = 0;  // 3
    virtual HRESULT STDMETHODCALLTYPE PrepareCapture() = 0;                             // 4
    virtual HRESULT STDMETHODCALLTYPE GetVideoSize(int* width, int* height) = 0;        // 5: decoded size
    // 6: OSD time base; a message shows for factor x value / 1000 ms.
    virtual UINT STDMETHODCALLTYPE GetOsdTimeValue() = 0;
    // 7: capture the next frame rendered with the capture features set before.
    virtual HRESULT STDMETHODCALLTYPE CaptureFrame() = 0;
    OVAVF_RESERVED(08)
    OVAVF_RESERVED(09)
    OVAVF_RESERVED(10)
    OVAVF_RESERVED(11)
    virtual HRESULT STDMETHODCALLTYPE GetDisplaySize(int* width, int* height) = 0;  // 12: output size
    OVAVF_RESERVED(13)
    virtual int STDMETHODCALLTYPE GetBitRate() = 0;  // 14: kbit/s of the input
    OVAVF_RESERVED(15)
    OVAVF_RESERVED(16)
    OVAVF_RESERVED(17)
    OVAVF_RESERVED(18)
    OVAVF_RESERVED(19)
    OVAVF_RESERVED(20)
    OVAVF_RESERVED(21)
    OVAVF_RESERVED(22)
    OVAVF_RESERVED(23)
    OVAVF_RESERVED(24)
    OVAVF_RESERVED(25)
    OVAVF_RESERVED(26)
    OVAVF_RESERVED(27)
    OVAVF_RESERVED(28)
    OVAVF_RESERVED(29)
    OVAVF_RESERVED(30)
    OVAVF_RESERVED(31)
    OVAVF_RESERVED(32)
    OVAVF_RESERVED(33)
    OVAVF_RESERVED(34)
    OVAVF_RESERVED(35)
    OVAVF_RESERVED(36)
    OVAVF_RESERVED(37)
    OVAVF_RESERVED(38)
    OVAVF_RESERVED(39)
    OVAVF_RESERVED(40)
    OVAVF_RESERVED(41)
    OVAVF_RESERVED(42)
    OVAVF_RESERVED(43)
    OVAVF_RESERVED(44)
    OVAVF_RESERVED(45)
    OVAVF_RESERVED(46)
    OVAVF_RESERVED(47)
    OVAVF_RESERVED(48)
    OVAVF_RESERVED(49)
    OVAVF_RESERVED(50)
    OVAVF_RESERVED(51)
    OVAVF_RESERVED(52)
    OVAVF_RESERVED(53)
    OVAVF_RESERVED(54)
    OVAVF_RESERVED(55)
    OVAVF_RESERVED(56)
    OVAVF_RESERVED(57)
    OVAVF_RESERVED(58)
    OVAVF_RESERVED(59)
    OVAVF_RESERVED(60)
    OVAVF_RESERVED(61)
    OVAVF_RESERVED(62)
    OVAVF_RESERVED(63)
    OVAVF_RESERVED(64)
    OVAVF_RESERVED(65)
    OVAVF_RESERVED(66)
    OVAVF_RESERVED(67)
    OVAVF_RESERVED(68)
    OVAVF_RESERVED(69)
    OVAVF_RESERVED(70)
    OVAVF_RESERVED(71)
    OVAVF_RESERVED(72)
    OVAVF_RESERVED(73)
    OVAVF_RESERVED(74)
    virtual HRESULT STDMETHODCALLTYPE GetAspectRatio(int* x, int* y) = 0;  // 75
    OVAVF_RESERVED(76)
    OVAVF_RESERVED(77)
    OVAVF_RESERVED(78)
    OVAVF_RESERVED(79)
    OVAVF_RESERVED(80)
    OVAVF_RESERVED(81)
    OVAVF_RESERVED(82)
    OVAVF_RESERVED(83)
    virtual HRESULT STDMETHODCALLTYPE GetMixerColorControl(IMixerColorControl** control) = 0;  // 84
};

struct IAudioTransformControl : IUnknown {
    OVAVF_RESERVED(03)
    OVAVF_RESERVED(04)
    // 5: input (1) or output (0) side; fails while that side is not connected.
    virtual HRESULT STDMETHODCALLTYPE GetStreamInfo(AudioStreamInfo* info, int input) = 0;
    OVAVF_RESERVED(06)
    OVAVF_RESERVED(07)
    // 8: the DSP module the blocks go through while feature 2461 is on; null detaches.
    // The caller keeps the module alive until it has detached it.
    virtual HRESULT STDMETHODCALLTYPE SetDspModule(OvMMPlayer::IWinamp2dspBridge* module) = 0;
    OVAVF_RESERVED(09)
    OVAVF_RESERVED(10)
    OVAVF_RESERVED(11)
    OVAVF_RESERVED(12)
    OVAVF_RESERVED(13)
    OVAVF_RESERVED(14)
    OVAVF_RESERVED(15)
    OVAVF_RESERVED(16)
    OVAVF_RESERVED(17)
    virtual UINT STDMETHODCALLTYPE GetStreamCount() = 0;                                      // 18
    virtual HRESULT STDMETHODCALLTYPE GetStreamName(int index, LPWSTR buffer, int size) = 0;  // 19
    virtual int STDMETHODCALLTYPE GetCurrentStream() = 0;                                     // 20
    virtual HRESULT STDMETHODCALLTYPE SelectStream(int index) = 0;                            // 21
    OVAVF_RESERVED(22)
    OVAVF_RESERVED(23)
    OVAVF_RESERVED(24)
    OVAVF_RESERVED(25)
    OVAVF_RESERVED(26)
    OVAVF_RESERVED(27)
    OVAVF_RESERVED(28)
    OVAVF_RESERVED(29)
    OVAVF_RESERVED(30)
    OVAVF_RESERVED(31)
    OVAVF_RESERVED(32)
    // 33: output times move by this much (100-ns units; positive plays the sound later).
    virtual HRESULT STDMETHODCALLTYPE SetTimeShift(LONGLONG shift) = 0;
};

// What the subtitle picture queue asks of the subtitle filter; a position is an
// opaque value, 0 meaning none; times in 100-ns units.
struct ISubtitleImageProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Lock() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;
    virtual UINT_PTR STDMETHODCALLTYPE GetStartPosition(LONGLONG time, double frameRate) = 0;
    virtual UINT_PTR STDMETHODCALLTYPE GetNext(UINT_PTR position) = 0;
    virtual LONGLONG STDMETHODCALLTYPE GetStart(UINT_PTR position, double frameRate) = 0;
    virtual LONGLONG STDMETHODCALLTYPE GetStop(UINT_PTR position, double frameRate) = 0;
    virtual BOOL STDMETHODCALLTYPE IsAnimated(UINT_PTR position) = 0;
    virtual HRESULT STDMETHODCALLTYPE Render(SubtitleImageDesc* desc, LONGLONG time, double frameRate, RECT* bounds,
                                             SubtitleTextEntry* texts, int* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTextureSizes(UINT_PTR position, SIZE* textureSize, SIZE* virtualSize,
                                                      POINT* virtualTopLeft) = 0;
};

#undef OVAVF_RESERVED

}  // namespace ovavf
