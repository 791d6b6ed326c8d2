/*
 * Decides whether a downloaded installer may run, by comparing its Authenticode signer with that
 * of a reference file, and starts it. Verify makes that decision both for the plain check and for
 * VerifiedInstaller. The latter keeps the file open from Open to Start, and Start does nothing
 * unless Open succeeded before it. Start gives the file up whether or not the process came up, so
 * each successful Open allows one attempt.
 */
#include "player/web/update/installer.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <memory>

#include "framework/system/folders.h"
#include "framework/system/system_queries.h"

namespace OvMMPlayer::Web {

namespace {

struct CertFree {
    void operator()(const CERT_CONTEXT* c) const { ::CertFreeCertificateContext(c); }
};
using CertPtr = std::unique_ptr<const CERT_CONTEXT, CertFree>;

// Checks the signature of an open file (or of path when file is null).
bool VerifyTrust(const std::wstring& path, HANDLE file)
{
    WINTRUST_FILE_INFO info{};
    info.cbStruct = sizeof(info);
    info.pcwszFilePath = path.c_str();
    // With a handle the check reads the file that is already open; with null it opens the path
    // itself.
    info.hFile = file;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &info;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    LONG status = ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The first call leaves state behind in data, which only a second call with the close action
    // frees. The verdict is kept from the first call.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return status == ERROR_SUCCESS;
}

// The certificate of the first signer of a signed file.
CertPtr SignerCertificate(const std::wstring& path)
{
    HCERTSTORE store = nullptr;
    HCRYPTMSG message = nullptr;
    DWORD encoding = 0, contentType = 0, formatType = 0;
    // Only a signature embedded in the file is accepted here; a file signed solely through a
    // catalog yields no certificate and is refused later.
    if (!::CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                            CERT_QUERY_FORMAT_FLAG_BINARY, 0, &encoding, &contentType, &formatType, &store, &message,
                            nullptr))
        return nullptr;
    CertPtr found;
    DWORD size = 0;
    // The first call asks for the size, the second fills the buffer. Issuer and serial number in
    // id point into that buffer, so it has to live until the certificate has been looked up.
    if (::CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size)) {
        std::unique_ptr<BYTE[]> buffer(new BYTE[size]);
        if (::CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, buffer.get(), &size)) {
            auto* signer = reinterpret_cast<CMSG_SIGNER_INFO*>(buffer.get());
            CERT_INFO id{};
            id.Issuer = signer->Issuer;
            id.SerialNumber = signer->SerialNumber;
            // The found context carries its own reference, so it outlives the store closed below;
            // CertPtr releases it.
            found.reset(::CertFindCertificateInStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                                     CERT_FIND_SUBJECT_CERT, &id, nullptr));
        }
    }
    ::CryptMsgClose(message);
    ::CertCloseStore(store, 0);
    return found;
}

// Subject and public key must both match. A renewed certificate with the same name and key passes
// despite its new serial number; one with a new key does not. A missing certificate on either side
// is a mismatch.
bool SameSigner(const CERT_CONTEXT* a, const CERT_CONTEXT* b)
{
    return a && b && ::CertCompareCertificateName(X509_ASN_ENCODING, &a->pCertInfo->Subject, &b->pCertInfo->Subject) &&
           ::CertComparePublicKeyInfo(X509_ASN_ENCODING, &a->pCertInfo->SubjectPublicKeyInfo,
                                      &b->pCertInfo->SubjectPublicKeyInfo);
}

bool Verify(const std::wstring& file, HANDLE handle, const std::wstring& reference)
{
    // The reference is judged first, so without a valid signature of its own no installer is even
    // looked at.
    CertPtr own = SignerCertificate(reference);
    if (!own || !VerifyTrust(reference, nullptr))
        return false;
    return VerifyTrust(file, handle) && SameSigner(own.get(), SignerCertificate(file).get());
}

}  // namespace

std::wstring InstallerPath()
{
    if (IsUacEnabled()) {
        wchar_t temp[MAX_PATH + 1];
        DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
        // Zero is a failure and a larger n means the buffer was too small; both fall back to the
        // program folder. The temporary path ends with a backslash, so the name can follow
        // directly.
        if (n > 0 && n <= MAX_PATH)
            return std::wstring(temp) + kInstallerFileName;
    }
    return GetProgramFilePath(kInstallerFileName);
}

bool IsSignedBySameSigner(const std::wstring& file, const std::wstring& reference)
{
    return Verify(file, nullptr, reference);
}

std::wstring InstallerCommandLine(const std::wstring& installer, const std::wstring& programFolder)
{
    std::wstring folder = programFolder;
    // "C:\Player\" loses its last backslash, while "C:\" has only three characters and is kept for
    // the step below, which makes it "C:\\".
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    // A drive root keeps its backslash, doubled so that it escapes nothing.
    if (!folder.empty() && folder.back() == L'\\')
        folder += L'\\';
    return L"\"" + installer + L"\" \"" + folder + L"\"";
}

VerifiedInstaller::~VerifiedInstaller()
{
    if (m_file != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_file);
}

bool VerifiedInstaller::Open(const std::wstring& installer, const std::wstring& reference)
{
    m_path = installer;
    // Sharing only reads makes this fail while somebody has the file open for writing, and keeps
    // out writing, renaming and deleting for as long as m_file is held.
    m_file = ::CreateFileW(installer.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    if (Verify(installer, m_file, reference))
        return true;
    ::CloseHandle(m_file);
    // The handle had to be closed before the delete, which it would block itself. Resetting it
    // keeps the destructor from closing it again.
    m_file = INVALID_HANDLE_VALUE;
    ::DeleteFileW(installer.c_str());
    return false;
}

bool VerifiedInstaller::Start(const std::wstring& programFolder, PROCESS_INFORMATION* started)
{
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    // CreateProcessW may write to its command line, so it gets a string of its own rather than a
    // constant.
    std::wstring command = InstallerCommandLine(m_path, programFolder);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    const BOOL ok =
        ::CreateProcessW(m_path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::CloseHandle(m_file);
    // Released only now that CreateProcessW has opened the file itself; a second Start finds no
    // handle and returns false.
    m_file = INVALID_HANDLE_VALUE;
    if (!ok)
        return false;
    // A caller that passes started owns both handles and has to close them.
    if (started) {
        *started = pi;
    } else {
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    return true;
}

bool StartVerifiedInstaller(const std::wstring& installer, const std::wstring& reference,
                            const std::wstring& programFolder, PROCESS_INFORMATION* started)
{
    VerifiedInstaller held;
    return held.Open(installer, reference) && held.Start(programFolder, started);
}

}  // namespace OvMMPlayer::Web
