/*
 * Splits the process's UTF-16 command line through the Windows API and converts each argument
 * after the program name to UTF-8.
 */
#ifdef _WIN32

#include "../utf8_conversion.h"
#include "win32_runner.h"

#include <shellapi.h>

namespace runner::win32 {

std::string utf8FromUtf16(const wchar_t *text)
{
    if (!text)
        return {};
    const int length = static_cast<int>(wcsnlen(text, kMaxArgumentUnits));
    // This call only measures. As the length is passed, size counts no terminating null and out
    // holds just the text. A length of 0 is refused by the call, so an empty text also returns
    // here.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size == 0)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, out.data(), size, nullptr, nullptr) == 0)
        return {};
    return out;
}

std::vector<std::string> commandLineArguments()
{
    int count = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        return {};
    std::vector<std::string> out;
    for (int i = 1; i < count; ++i)
        out.push_back(utf8FromUtf16(argv[i])); // an argument that does not convert keeps its place as ""
    LocalFree(argv);
    return out;
}

} // namespace runner::win32

#endif // _WIN32
