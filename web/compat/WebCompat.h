// What the web build's C++ library (an older libc++) lacks and the shared code uses: floating-point
// to_chars / from_chars and std::ranges::sort. Force-included into every web source; the desktop
// build never sees it. Each piece drops out once the library has its own.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

namespace std {

namespace cupcake_compat {

// Shortest %g form that reads back as the same value.
template <class F> to_chars_result shortest(char* first, char* last, F value, int maxDigits) {
    char text[64];
    int n = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (F(strtod(text, nullptr)) == value || std::isnan(value)) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::copy(text, text + n, first);
    return {first + n, errc()};
}

// strtod with from_chars' rules: no leading space or '+', no hexadecimal, no locale.
template <class F> from_chars_result parse(const char* first, const char* last, F& value) {
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, errc::invalid_argument};
    string text(first, last);
    const char* start = text.c_str();
    const char* digits = start + (*start == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) text.resize(size_t(digits - start) + 1);
    start = text.c_str();
    char* end = nullptr;
    errno = 0;
    double d = strtod(start, &end);
    if (end == start) return {first, errc::invalid_argument};
    const char* stop = first + (end - start);
    if (errno == ERANGE || (std::isfinite(d) && !std::isfinite(F(d)))) return {stop, errc::result_out_of_range};
    value = F(d);
    return {stop, errc()};
}

struct RangesSort {
    template <class R, class Compare = less<>> void operator()(R&& range, Compare compare = {}) const {
        std::sort(std::begin(range), std::end(range), compare);
    }
};

} // namespace cupcake_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    return cupcake_compat::shortest(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return cupcake_compat::shortest(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return cupcake_compat::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return cupcake_compat::parse(first, last, value);
}

namespace ranges {
inline constexpr cupcake_compat::RangesSort sort{};
} // namespace ranges

} // namespace std

#endif
