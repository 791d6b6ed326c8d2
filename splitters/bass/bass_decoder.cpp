/*
 * Loads bass.dll at run time, binds its functions by name and decodes one file or network stream
 * at a time into PCM bytes. The constructor loads the library, joins the process-wide instance and
 * loads the plug-ins; after that Open creates a decoding channel and derives the format that
 * GetLength, SetPosition and GetData rely on. A function the library does not export stays a null
 * pointer, so its users test it before the call. The instance is shared through a locked user
 * count, while channel and format belong to each decoder and are reset by Close.
 */
#include "splitters/bass/bass_decoder.h"

#include <mutex>
#include <stdexcept>
#include <string>

extern "C" IMAGE_DOS_HEADER __ImageBase;

const BassExtension BassExtensionTable[18] = {
    {L".aac", false, L"bass_aac.dll"},   {L".m4a", false, L"bass_aac.dll"}, {L".alac", false, L"bass_alac.dll"},
    {L".als", false, L"bass_alac.dll"},  {L".ape", false, L"bass_ape.dll"}, {L".mac", false, L"bass_ape.dll"},
    {L".flac", false, L"bass_flac.dll"}, {L".mp3", false, L"bass.dll"},     {L".mpc", false, L"bass_mpc.dll"},
    {L".tta", false, L"bass_tta.dll"},   {L".wv", false, L"bass_wv.dll"},   {L".it", false, L"bass.dll"},
    {L".mo3", false, L"bass.dll"},       {L".mod", false, L"bass.dll"},     {L".mtm", false, L"bass.dll"},
    {L".s3m", false, L"bass.dll"},       {L".umx", false, L"bass.dll"},     {L".xm", false, L"bass.dll"},
};

namespace {
// The add-on libraries only; bass.dll itself is already loaded by the constructor.
const wchar_t* const kPlugins[] = {L"bass_aac.dll", L"bass_alac.dll", L"bass_ape.dll", L"bass_flac.dll",
                                   L"bass_mpc.dll", L"bass_tta.dll",  L"bass_wv.dll"};

// The library keeps one instance per process: every decoder shares it, and
// only the last one to go frees it (freeing ends every channel).
std::mutex g_instanceLock;
// Read and changed only under g_instanceLock.
int g_instanceUsers = 0;

template <class F>
void BindEntry(HMODULE library, const char* name, F*& entry)
{
    // The function type is deduced from the member passed in, so name and member must belong
    // together; the compiler cannot check the pairing. A missing export gives null.
    entry = reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
}  // namespace

CStringW BassDecoder::ModuleFolder()
{
    wchar_t path[MAX_PATH];
    // __ImageBase is the start of the module this code is linked into, so the result is the folder
    // of that module and not of the host program. A return of MAX_PATH means the path was cut off
    // and counts as failure.
    const DWORD n = GetModuleFileNameW(reinterpret_cast<HMODULE>(&__ImageBase), path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return CStringW();
    CStringW folder(path);
    const int slash = folder.ReverseFind(L'\\');
    return (slash >= 0 ? folder.Left(slash) : CStringW()) + L"\\";
}

// File names are appended to the folder directly, so a folder passed in must end with a backslash,
// as the result of ModuleFolder does. A divisor of 0 becomes 1 to keep the division below defined.
BassDecoder::BassDecoder(DWORD networkBufferMs, DWORD preBufferDivisor, const wchar_t* folder)
    : m_folder(folder ? CStringW(folder) : ModuleFolder()), m_networkBuffer(networkBufferMs),
      m_preBufferDivisor(preBufferDivisor ? preBufferDivisor : 1)
{
    m_library = LoadLibraryW(m_folder + L"bass.dll");
    if (!m_library)
        throw std::runtime_error("LoadBASS Failed");
    Bind();
    {
        // Held across the initialisation too, so that a second decoder cannot go on while the
        // first is still setting the library up.
        std::lock_guard<std::mutex> lock(g_instanceLock);
        if (g_instanceUsers++ == 0 && m_init)
            m_init(0, 44100, 0, GetDesktopWindow(), nullptr);
        m_holdsInstance = true;
    }
    if (m_setConfig) {
        m_setConfig(BASS_CONFIG_NET_AGENT, reinterpret_cast<DWORD_PTR>(kAgent));
        m_setConfig(BASS_CONFIG_NET_BUFFER, m_networkBuffer);
        m_setConfig(BASS_CONFIG_NET_PREBUF, m_networkBuffer * 100 / m_preBufferDivisor);
    }
    LoadPlugins();
}

BassDecoder::~BassDecoder()
{
    // The order matters: the channel goes while the library is still initialised, then the shared
    // instance if this was its last user, and the module last, because the bound pointers lead
    // into it.
    Close();
    if (m_holdsInstance) {
        std::lock_guard<std::mutex> lock(g_instanceLock);
        if (--g_instanceUsers == 0 && m_free)
            m_free();
    }
    FreeLibrary(m_library);
}

void BassDecoder::Bind()
{
    BindEntry(m_library, "BASS_Init", m_init);
    BindEntry(m_library, "BASS_Free", m_free);
    BindEntry(m_library, "BASS_PluginLoad", m_pluginLoad);
    BindEntry(m_library, "BASS_MusicLoad", m_musicLoad);
    BindEntry(m_library, "BASS_StreamCreateURL", m_streamCreateUrl);
    BindEntry(m_library, "BASS_StreamCreateFile", m_streamCreateFile);
    BindEntry(m_library, "BASS_MusicFree", m_musicFree);
    BindEntry(m_library, "BASS_StreamFree", m_streamFree);
    BindEntry(m_library, "BASS_ChannelGetData", m_channelGetData);
    BindEntry(m_library, "BASS_ChannelGetInfo", m_channelGetInfo);
    BindEntry(m_library, "BASS_ChannelGetAttribute", m_channelGetAttribute);
    BindEntry(m_library, "BASS_ChannelGetLength", m_channelGetLength);
    BindEntry(m_library, "BASS_ChannelSetPosition", m_channelSetPosition);
    BindEntry(m_library, "BASS_ChannelGetPosition", m_channelGetPosition);
    BindEntry(m_library, "BASS_ChannelSetSync", m_channelSetSync);
    BindEntry(m_library, "BASS_ChannelRemoveSync", m_channelRemoveSync);
    BindEntry(m_library, "BASS_ChannelGetTags", m_channelGetTags);
    BindEntry(m_library, "BASS_SetConfig", m_setConfig);
}

void BassDecoder::LoadPlugins()
{
    if (!m_library)
        throw std::runtime_error("LoadPlugins Failed");
    if (!m_pluginLoad)
        return;
    for (const wchar_t* name : kPlugins) {
        const CStringW path = m_folder + name;
        // BASS_UNICODE tells the library that the char pointer really leads to UTF-16 text. The
        // result is not examined, so an absent plug-in does not stop the decoder from being built.
        m_pluginLoad(reinterpret_cast<const char*>(path.GetString()), BASS_UNICODE);
    }
}

bool BassDecoder::Open(const wchar_t* path)
{
    // The previous channel is closed first, so it is gone even if the new path cannot be opened.
    Close();
    if (!m_library || !path || !m_streamCreateFile || !m_streamCreateUrl || !m_channelGetInfo || !m_channelGetAttribute)
        return false;
    CStringW name(path);
    if (name.Left(4).CompareNoCase(L"icyx") == 0)
        name = L"http" + name.Mid(4);
    const int dot = name.ReverseFind(L'.');
    const CStringW extension = dot >= 0 ? name.Mid(dot) : CStringW();
    m_module = false;
    for (const BassExtension& row : BassExtensionTable)
        if (extension.CompareNoCase(row.extension) == 0)
            m_module = row.module;
    CStringW lower = name;
    lower.MakeLower();
    // The test uses a lower-case copy; the name itself keeps its case, which can matter in the
    // path of an address.
    m_url = lower.Left(7) == L"http://" || lower.Left(6) == L"ftp://";
    if (m_url) {
        // The length of -1 makes the count include the terminating zero. If the conversion fails,
        // the buffer still holds one zero byte and the address is an empty string.
        const int n = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
        std::string ansi(size_t(n > 0 ? n : 1), '\0');
        WideCharToMultiByte(CP_ACP, 0, name, -1, ansi.data(), n, nullptr, nullptr);
        m_channel = m_streamCreateUrl(ansi.c_str(), 0, BASS_STREAM_DECODE, nullptr, this);
    } else {
        // Offset 0 and length 0 stand for the whole file. With BASS_STREAM_DECODE nothing is
        // played; the data waits for GetData.
        m_channel = m_streamCreateFile(FALSE, name.GetString(), 0, 0, BASS_UNICODE | BASS_STREAM_DECODE);
    }
    if (!m_channel)
        return false;
    BASS_CHANNELINFO info = {};
    float frequency = 0;
    if (!m_channelGetInfo(m_channel, &info) || !m_channelGetAttribute(m_channel, BASS_ATTRIB_FREQ, &frequency) ||
        info.chans == 0 || frequency <= 0) {
        Close();
        return false;
    }
    m_channels = info.chans;
    m_sampleRate = DWORD(frequency);
    m_float = (info.flags & BASS_SAMPLE_FLOAT) != 0;
    m_bytesPerSample = m_float ? 4 : (info.flags & BASS_SAMPLE_8BITS) ? 1 : 2;
    // For example 44100 Hz, 2 bytes and 2 channels give 176400. The cast makes the multiplication
    // 64 bits wide.
    m_bytesPerSecond = QWORD(m_sampleRate) * m_bytesPerSample * m_channels;
    m_channelType = info.ctype;
    // A frequency between 0 and 1 passes the test above but truncates to 0, and GetLength divides
    // by this value.
    if (m_bytesPerSecond == 0) {
        Close();
        return false;
    }
    // Must follow the byte rate, without which GetLength answers 0 for everything.
    m_live = m_url && GetLength() == 0;
    return true;
}

void BassDecoder::Close()
{
    // The handle is cleared below, so a repeated Close frees nothing twice.
    if (m_channel && m_streamFree)
        m_streamFree(m_channel);
    m_channel = 0;
    m_channels = m_sampleRate = m_bytesPerSample = 0;
    m_float = false;
    m_bytesPerSecond = 0;
    m_channelType = 0;
    m_live = false;
}

QWORD BassDecoder::GetLength()
{
    if (!m_channel || !m_channelGetLength || !m_bytesPerSecond)
        return 0;
    const QWORD bytes = m_channelGetLength(m_channel, BASS_POS_BYTE);
    // The library answers -1 for a length it does not know.
    if (bytes == QWORD(-1))
        return 0;
    // At 176400 bytes per second, 352800 bytes come to 2000 ms.
    return bytes * 1000 / m_bytesPerSecond;
}

void BassDecoder::SetPosition(QWORD ms)
{
    // The reverse of GetLength: 1500 ms at 176400 bytes per second is byte 264600.
    if (m_channel && m_channelSetPosition)
        m_channelSetPosition(m_channel, m_bytesPerSecond * ms / 1000, BASS_POS_BYTE);
}

DWORD BassDecoder::GetData(void* buffer, DWORD length)
{
    if (!m_channel || !m_channelGetData)
        return 0;
    const DWORD n = m_channelGetData(m_channel, buffer, length);
    // An error is reported as 0 bytes, so callers cannot tell it from the end of the data.
    return n == DWORD(-1) ? 0 : n;
}
