// What the web build's C++ library (an older libc++) lacks and the shared code uses: floating-point
// to_chars / from_chars, bit_cast and the common std::ranges algorithms. Force-included into every web
// source; the desktop build never sees it. Each piece drops out once the library has its own.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

namespace cupcake_compat {

// Shortest %g form that reads back as the same value.
template <class F> to_chars_result shortest(char* first, char* last, F value, int maxDigits) {
    // Enough for the longest result: 17 digits with sign, point and exponent take about 24
    // characters.
    char text[64];
    int n = 0;
    // Tries one digit more each time until the text reads back equal. For 0.1f the first try gives
    // "0.1", which converts back to the same float, so the loop ends at once. The comparison is
    // made in F, since as a double 0.1f differs from 0.1. NaN never equals itself and needs its
    // own way out.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (F(strtod(text, nullptr)) == value || std::isnan(value)) break;
    }
    // Nothing is written when the text doesn't fit. As with the standard function, no terminating
    // null is added, so an exact fit is enough.
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::copy(text, text + n, first);
    return {first + n, errc()};
}

// strtod with from_chars' rules: no leading space or '+', no hexadecimal, no locale.
template <class F> from_chars_result parse(const char* first, const char* last, F& value) {
    // strtod would skip a leading blank and accept '+', so these are refused before it sees them.
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, errc::invalid_argument};
    // The range need not end in a null, which strtod requires, so it works on a copy.
    string text(first, last);
    const char* start = text.c_str();
    const char* digits = start + (*start == '-' ? 1 : 0);
    // Cuts the text after the zero, so "0x1F" reads as 0 and stops at the 'x', and "-0x1F" keeps
    // "-0".
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) text.resize(size_t(digits - start) + 1);
    // Fetched again because the resize may have invalidated the earlier pointer.
    start = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but doesn't clear it on success, so an old value would be
    // misread below.
    errno = 0;
    double d = strtod(start, &end);
    if (end == start) return {first, errc::invalid_argument};
    // Carries the stopping point over from the copy to the caller's buffer; the offsets match
    // because the copy is a prefix of the input.
    const char* stop = first + (end - start);
    // The second test catches numbers that fit a double but not a float, such as 1e39. The
    // caller's value stays unchanged on either error.
    if (errno == ERANGE || (std::isfinite(d) && !std::isfinite(F(d))))
        return {stop, errc::result_out_of_range};
    value = F(d);
    return {stop, errc()};
}

// The common range algorithms, with projections, as calls of the iterator ones.
template <class F, class P> auto projected(F& f, P& p) {
    // Projects each argument before the call, so it serves both two-argument comparisons and
    // one-argument predicates. It holds references to f and p and must not outlive them.
    return [&](auto&&... x) -> decltype(auto) { return std::invoke(f, std::invoke(p, x)...); };
}
// The default projection; it hands its argument on without a copy. As the default predicate it
// makes an element count by its own truth value.
struct Identity {
    template <class T> T&& operator()(T&& t) const noexcept { return static_cast<T&&>(t); }
};
// Each use defines a function object that takes a whole range and returns whatever the iterator
// algorithm returns: nothing for sort, an iterator for min_element, a bool for any_of.
#define CUPCAKE_RANGES_BY_FUNCTION(name, default_function)                                                   \
    struct name##_fn {                                                                                       \
        template <class R, class F = default_function, class P = Identity>                                   \
        decltype(auto) operator()(R&& r, F f = {}, P p = {}) const {                                         \
            return std::name(std::begin(r), std::end(r), projected(f, p));                                   \
        }                                                                                                    \
    };
CUPCAKE_RANGES_BY_FUNCTION(sort, less<>)
CUPCAKE_RANGES_BY_FUNCTION(stable_sort, less<>)
CUPCAKE_RANGES_BY_FUNCTION(min_element, less<>)
CUPCAKE_RANGES_BY_FUNCTION(max_element, less<>)
CUPCAKE_RANGES_BY_FUNCTION(find_if, Identity)
CUPCAKE_RANGES_BY_FUNCTION(find_if_not, Identity)
CUPCAKE_RANGES_BY_FUNCTION(any_of, Identity)
CUPCAKE_RANGES_BY_FUNCTION(all_of, Identity)
CUPCAKE_RANGES_BY_FUNCTION(none_of, Identity)
CUPCAKE_RANGES_BY_FUNCTION(count_if, Identity)
#undef CUPCAKE_RANGES_BY_FUNCTION
struct find_fn {
    // Compares the projected element with the value and returns the end iterator when none
    // matches.
    template <class R, class T, class P = Identity> auto operator()(R&& r, const T& value, P p = {}) const {
        return std::find_if(std::begin(r), std::end(r), [&](auto&& x) { return std::invoke(p, x) == value; });
    }
};
struct count_fn {
    template <class R, class T, class P = Identity> auto operator()(R&& r, const T& value, P p = {}) const {
        return std::count_if(std::begin(r), std::end(r),
                             [&](auto&& x) { return std::invoke(p, x) == value; });
    }
};

} // namespace cupcake_compat

// Nine significant digits are enough to restore any float, and 17 any double, so the search for
// the shortest form succeeds by then.
inline to_chars_result to_chars(char* first, char* last, float value) {
    return cupcake_compat::shortest(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return cupcake_compat::shortest(first, last, value, 17);
}
// The format argument is accepted so that calls compile, but it has no effect on parsing.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return cupcake_compat::parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return cupcake_compat::parse(first, last, value);
}

#ifndef __cpp_lib_bit_cast
// Defined only if the library doesn't announce its own, as two definitions would clash.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

namespace ranges {
// Objects rather than functions, called as in std::ranges::sort(items, {}, &Item::size): the
// braces pick the default comparison, and std::invoke lets a member pointer act as the projection.
inline constexpr cupcake_compat::sort_fn sort{};
inline constexpr cupcake_compat::stable_sort_fn stable_sort{};
inline constexpr cupcake_compat::min_element_fn min_element{};
inline constexpr cupcake_compat::max_element_fn max_element{};
inline constexpr cupcake_compat::find_fn find{};
inline constexpr cupcake_compat::find_if_fn find_if{};
inline constexpr cupcake_compat::find_if_not_fn find_if_not{};
inline constexpr cupcake_compat::any_of_fn any_of{};
inline constexpr cupcake_compat::all_of_fn all_of{};
inline constexpr cupcake_compat::none_of_fn none_of{};
inline constexpr cupcake_compat::count_fn count{};
inline constexpr cupcake_compat::count_if_fn count_if{};
} // namespace ranges

} // namespace std

#endif
