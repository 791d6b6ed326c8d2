// An HTTPS server on 127.0.0.1 for tests: a Python script on the host,
// started through Wine's "start /unix", answering every request alike and
// keeping each one's bytes. It ends by itself after a minute at the latest.
// Certificates come from make_test_certs.sh; TrustTestRoot makes the
// prefix's current user trust their root.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/testutil/host_unique.h"

class LocalHttpsServer {
public:
    // certs and script are host (Unix) paths.
    LocalHttpsServer(const std::string& certs, const std::string& script, int status, const std::string& body)
    {
        static int serial = 0;
        unixDir_ = "/tmp/vaz-https-" + HostUniqueTag() + "-" + std::to_string(++serial);
        dir_ = WindowsPath(unixDir_);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / L"body", std::ios::binary) << body;
        std::wstring command = L"start.exe /unix /usr/bin/python3 " + Wide(script) + L" " + Wide(unixDir_) + L" " +
                               Wide(certs + "/server.pem") + L" " + Wide(certs + "/server.key") + L" " +
                               std::to_wstring(status);
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi{};
        if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                             &pi)) {
            ::WaitForSingleObject(pi.hProcess, 10000);
            ::CloseHandle(pi.hProcess);
            ::CloseHandle(pi.hThread);
        }
        for (int i = 0; i < 200 && port_ == 0; ++i) {  // up to 10 s
            std::ifstream in(dir_ / L"port");
            in >> port_;
            if (port_ == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~LocalHttpsServer()
    {
        std::ofstream(dir_ / L"stop").close();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    bool Ready() const { return port_ != 0; }
    std::wstring Base() const { return L"https://127.0.0.1:" + std::to_wstring(port_); }
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> requests;
        for (int n = 0;; ++n) {
            std::ifstream in(dir_ / (L"request-" + std::to_wstring(n) + L".bin"), std::ios::binary);
            if (!in)
                return requests;
            requests.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }

    // Adds the DER root certificate to the current user's root store.
    static bool TrustTestRoot(const std::string& rootDer)
    {
        std::ifstream in(WindowsPath(rootDer), std::ios::binary);
        std::string der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        HCERTSTORE store = ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
        if (!store || der.empty())
            return false;
        BOOL ok =
            ::CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                               static_cast<DWORD>(der.size()), CERT_STORE_ADD_USE_EXISTING, nullptr);
        ::CertCloseStore(store, 0);
        return ok != FALSE;
    }

    // Wine shows the host's root as drive Z:.
    static std::filesystem::path WindowsPath(const std::string& unixPath)
    {
        std::wstring path = L"Z:" + Wide(unixPath);
        for (wchar_t& c : path)
            if (c == L'/')
                c = L'\\';
        return path;
    }

private:
    static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    std::string unixDir_;
    std::filesystem::path dir_;
    int port_ = 0;
};
