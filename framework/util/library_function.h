// Entry points of libraries that may be missing: loaded by name, looked up at
// run time, null when absent. Callers test for null before every call.
#pragma once

#include <windows.h>

#include <mutex>

template <class Signature>
class LibraryFunction {
public:
    LibraryFunction() = default;
    LibraryFunction(const wchar_t* library, const char* function) { Load(library, function); }
    ~LibraryFunction() { Release(); }
    LibraryFunction(const LibraryFunction&) = delete;
    LibraryFunction& operator=(const LibraryFunction&) = delete;

    // True when the entry point was found. A library that loads but lacks the
    // function stays loaded until Release.
    bool Load(const wchar_t* library, const char* function)
    {
        Release();
        module_ = LoadLibraryW(library);
        if (module_)
            entry_ = reinterpret_cast<Signature*>(reinterpret_cast<void*>(GetProcAddress(module_, function)));
        return entry_ != nullptr;
    }

    void Release()
    {
        if (module_)
            FreeLibrary(module_);
        module_ = nullptr;
        entry_ = nullptr;
    }

    HMODULE Module() const { return module_; }
    Signature* Get() const { return entry_; }
    explicit operator bool() const { return entry_ != nullptr; }

    template <class... Args>
    auto operator()(Args&&... args) const
    {
        return entry_(static_cast<Args&&>(args)...);
    }

private:
    HMODULE module_ = nullptr;
    Signature* entry_ = nullptr;
};

// The same holder bound on first use. Used for process-wide bindings inside a
// DLL, whose static initialisers run under the loader lock where loading
// another library is not safe.
template <class Signature>
class LazyLibraryFunction {
public:
    LazyLibraryFunction(const wchar_t* library, const char* function) : library_(library), function_(function) {}

    Signature* Get()
    {
        std::call_once(once_, [this] { holder_.Load(library_, function_); });
        return holder_.Get();
    }

    HMODULE Module()
    {
        Get();
        return holder_.Module();
    }
    explicit operator bool() { return Get() != nullptr; }

private:
    const wchar_t* library_;
    const char* function_;
    std::once_flag once_;
    LibraryFunction<Signature> holder_;
};
