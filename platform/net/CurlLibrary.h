#pragma once

#include <curl/curl.h>

#include <string>

namespace net {

/// The entry points of libcurl that `HttpClient` calls, looked up when the first request needs
/// them, so that a game that never sends a request never maps the library and everything it
/// brings with it (TLS, Kerberos, LDAP, ...). The headers give the types only; nothing links
/// against libcurl.
struct CurlLibrary {
    decltype(&::curl_easy_init) easyInit;
    decltype(&::curl_easy_cleanup) easyCleanup;
    decltype(&::curl_easy_setopt) easySetopt;
    decltype(&::curl_easy_getinfo) easyGetinfo;
    decltype(&::curl_easy_strerror) easyStrerror;
    decltype(&::curl_multi_init) multiInit;
    decltype(&::curl_multi_cleanup) multiCleanup;
    decltype(&::curl_multi_add_handle) multiAddHandle;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle;
    decltype(&::curl_multi_perform) multiPerform;
    decltype(&::curl_multi_info_read) multiInfoRead;
    decltype(&::curl_slist_append) slistAppend;
    decltype(&::curl_slist_free_all) slistFreeAll;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) urlSet;
    decltype(&::curl_url_get) urlGet;
    decltype(&::curl_url_cleanup) urlCleanup;
    decltype(&::curl_free) free;

    /// The library of that file name, loaded and initialised on the first call and kept for the
    /// rest of the process; null when it cannot be loaded or lacks an entry point, the reason
    /// traced on the first call only.
    static const CurlLibrary* load(const std::string& fileName);
};

} // namespace net
