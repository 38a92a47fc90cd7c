/*
 * Loads libcurl at run time with dlopen and looks up the easy-interface functions into a
 * CurlLibrary. curlLibrary loads it once, in a function-local static, and every later caller gets
 * that same result. If opening the library, finding any of the functions or the global
 * initialisation fails, the result stays empty and curlLibrary returns nullptr from then on.
 */
#include "platform/curl_library.h"

#include <optional>

#include <dlfcn.h>

namespace {

// The name libcurl's interface has carried since its version 7.16.
constexpr const char *libraryName = "libcurl.so.4";

template <typename Function> bool resolve(void *library, const char *name, Function &function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<CurlLibrary> load() {
    // RTLD_NOW binds every symbol at open time, so a missing dependency fails here. RTLD_LOCAL
    // keeps the library's symbols away from libraries loaded later.
    void *library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    CurlLibrary curl{};
    // Needed only for the single initialisation below, so it is not kept in CurlLibrary.
    decltype(&curl_global_init) globalInit = nullptr;
    if (!resolve(library, "curl_global_init", globalInit) ||
        !resolve(library, "curl_easy_init", curl.easyInit) ||
        !resolve(library, "curl_easy_cleanup", curl.easyCleanup) ||
        !resolve(library, "curl_easy_setopt", curl.easySetopt) ||
        !resolve(library, "curl_easy_perform", curl.easyPerform) ||
        !resolve(library, "curl_easy_strerror", curl.easyStrerror) ||
        !resolve(library, "curl_easy_getinfo", curl.easyGetinfo))
        return std::nullopt; // the library stays loaded, as it would with the program
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return std::nullopt;
    return curl;
}

} // namespace

const CurlLibrary *curlLibrary() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const std::optional<CurlLibrary> loaded = load();
    return loaded ? &*loaded : nullptr;
}
