// Real-to-text conversions: the standard library's where it has them for floating point, the C library's
// otherwise (the "C" locale's '.' is the only decimal point these texts use); strtod in the "C" locale, by each
// system's own call for it.
#include "base/Numbers.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

char* FormatGeneral6(char* first, char* last, double value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::to_chars(first, last, value, std::chars_format::general, 6).ptr;
#else
    const int n = std::snprintf(first, static_cast<size_t>(last - first), "%.6g", value);
    return n < 0 ? first : first + std::min<long>(n, last - first - 1);
#endif
}

char* FormatFixed6(char* first, char* last, float value) {
    // A float times 10^6 is exact in a double (24 bits of mantissa times 15625 fit in 53), so rounding that
    // product to a whole number is rounding the value to six decimals; below 2^33 it fits in 63 bits.
    if (std::abs(value) < 8589934592.0f) {
        const double millionths = std::nearbyint(std::abs(static_cast<double>(value)) * 1e6);
        auto n = static_cast<unsigned long long>(millionths);
        char digits[24];
        char* d = digits + sizeof digits;
        for (int k = 0; k < 6; ++k, n /= 10)
            *--d = static_cast<char>('0' + n % 10);
        *--d = '.';
        do {
            *--d = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n);
        if (std::signbit(value))
            *--d = '-';
        return std::copy(d, digits + sizeof digits, first);
    }
    const int n = std::snprintf(first, static_cast<size_t>(last - first), "%f", static_cast<double>(value));
    return n < 0 ? first : first + std::min<long>(n, last - first - 1);
}

bool ParseFixedReal(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(first, last, value, std::chars_format::fixed).ec != std::errc::result_out_of_range;
#else
    const std::string text(first, last);
    errno = 0;
    const double parsed = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0))
        return false;
    value = parsed;
    return true;
#endif
}

double ParseCDouble(const char* text, char** end) {
#ifdef _WIN32
    // mingw-w64's own strtod, which reads what glibc's does (hexadecimal, "inf", "nan"); the C runtime's
    // _strtod_l reads none of them. It follows the process's locale, which stays "C" on Windows: a program
    // starts in it whatever the user's regional settings, and nothing here calls setlocale.
    return std::strtod(text, end);
#else
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text, end, cLocale);
#endif
}

int ReadLeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}
