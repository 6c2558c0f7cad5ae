// For tests: a program that appends to the file KES_LOG names its command line as it was given,
// then the words its C runtime reads from it, each in brackets, in UTF-8, each of the two ended
// by a NUL (a word may hold a line end); and ends with the exit code KES_EXIT gives (0 without
// it).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    bytes.pop_back();  // the terminator
    return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::string record = utf8(GetCommandLineW()) + '\0';
    for (int i = 1; i < argc; ++i) record += "[" + utf8(argv[i]) + "]";
    record += '\0';
    if (const wchar_t* log = _wgetenv(L"KES_LOG")) {
        if (std::FILE* file = _wfopen(log, L"ab")) {
            std::fwrite(record.data(), 1, record.size(), file);
            std::fclose(file);
        }
    }
    const wchar_t* code = _wgetenv(L"KES_EXIT");
    return code != nullptr ? static_cast<int>(std::wcstoul(code, nullptr, 10)) : 0;
}
