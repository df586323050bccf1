// Local storage through the page's JavaScript.
#include "backend/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
// The stored text as a new C string; nullptr when none is stored or storage is refused.
EM_JS(char*, cupcake_storage_read, (const char* key), {
    var text = null;
    try { text = window.localStorage.getItem(UTF8ToString(key)); } catch (e) {}
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(int, cupcake_storage_write, (const char* key, const char* text), {
    try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); return 1; } catch (e) { return 0; }
});
// clang-format on

namespace backend {

std::optional<std::string> LocalStorageSettings::read() {
    char* text = cupcake_storage_read(kKey);
    if (!text) return std::nullopt;
    std::string out = text;
    std::free(text);
    return out;
}

bool LocalStorageSettings::write(const std::string& text, std::string& problem) {
    if (cupcake_storage_write(kKey, text.c_str())) return true;
    problem = "the browser refused to store it";
    return false;
}

} // namespace backend
