#include "platform/net/CurlLibrary.h"

#include "platform/runtime/Trace.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace net {

namespace {

template <typename Function>
bool resolve(void* handle, const char* name, Function& target, std::string& missing)
{
    target = reinterpret_cast<Function>(dlsym(handle, name));
    if (!target && missing.empty())
        missing = name;
    return target != nullptr;
}

// Null, with the reason in `error`, when the file cannot be loaded or is not a usable libcurl.
std::unique_ptr<CurlLibrary> open(const std::string& fileName, std::string& error)
{
    // Kept open for the process: libcurl's global state cannot be torn down while other code in
    // the process may still hold handles, and a second load would only map it again.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : "cannot be opened";
        return nullptr;
    }
    auto curl = std::make_unique<CurlLibrary>();
    std::string missing;
    decltype(&::curl_global_init) globalInit = nullptr;
    resolve(handle, "curl_global_init", globalInit, missing);
    resolve(handle, "curl_easy_init", curl->easyInit, missing);
    resolve(handle, "curl_easy_cleanup", curl->easyCleanup, missing);
    resolve(handle, "curl_easy_setopt", curl->easySetopt, missing);
    resolve(handle, "curl_easy_getinfo", curl->easyGetinfo, missing);
    resolve(handle, "curl_easy_strerror", curl->easyStrerror, missing);
    resolve(handle, "curl_multi_init", curl->multiInit, missing);
    resolve(handle, "curl_multi_cleanup", curl->multiCleanup, missing);
    resolve(handle, "curl_multi_add_handle", curl->multiAddHandle, missing);
    resolve(handle, "curl_multi_remove_handle", curl->multiRemoveHandle, missing);
    resolve(handle, "curl_multi_perform", curl->multiPerform, missing);
    resolve(handle, "curl_multi_info_read", curl->multiInfoRead, missing);
    resolve(handle, "curl_slist_append", curl->slistAppend, missing);
    resolve(handle, "curl_slist_free_all", curl->slistFreeAll, missing);
    resolve(handle, "curl_url", curl->url, missing);
    resolve(handle, "curl_url_set", curl->urlSet, missing);
    resolve(handle, "curl_url_get", curl->urlGet, missing);
    resolve(handle, "curl_url_cleanup", curl->urlCleanup, missing);
    resolve(handle, "curl_free", curl->free, missing);
    if (!missing.empty())
        error = "it has no " + missing;
    else if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        error = "it failed to initialise";
    else
        return curl;
    dlclose(handle);
    return nullptr;
}

} // namespace

const CurlLibrary* CurlLibrary::load(const std::string& fileName)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<CurlLibrary>> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = loaded.find(fileName);
    if (found != loaded.end())
        return found->second.get();
    std::string error;
    std::unique_ptr<CurlLibrary>& curl = loaded[fileName];
    curl = open(fileName, error);
    if (!curl)
        runtime::Trace::line("HTTP unavailable: the network library " + fileName + " could not be loaded: " + error);
    return curl.get();
}

} // namespace net
