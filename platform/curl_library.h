#pragma once

#include <curl/curl.h>

// libcurl, loaded when the first page is requested rather than with the program: it brings
// some forty libraries of its own (TLS, Kerberos, LDAP and more), whose loading and linking
// would otherwise come before every start's window.
struct CurlLibrary {
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_easy_getinfo) easyGetinfo;
};

// Loaded and initialised once; nullptr when libcurl cannot be loaded.
const CurlLibrary *curlLibrary();
