# Addresses, fiscal values, the requests' time limit and the SAT library's calling convention: the
# settings of the build. Each is written into a generated header and may be overridden at run time
# by an environment variable of the same name.
set(PDV_BACKEND_URL "https://api.tarvik.com.br" CACHE STRING "Backend base URL")
set(PDV_UPDATE_FEED_URL "https://updates.tarvik.com.br/tarvik/PDV/appcast.xml"
    CACHE STRING "Update feed (appcast) URL")
set(PDV_CEP_URL "https://viacep.com.br" CACHE STRING "Postal-code service base URL")
set(PDV_DEFAULT_IMAGE_URL "https://cdn.tarvik.com.br/images/image_default.jpg"
    CACHE STRING "Default product image URL")
set(PDV_SOFTWARE_HOUSE_CNPJ "16716114000172"
    CACHE STRING "Software house CNPJ carried by production SAT documents (14 digits)")
set(PDV_REQUEST_TIMEOUT_SECONDS "60"
    CACHE STRING "Seconds a backend or postal-code request may take before it fails")
set(PDV_SAT_CALLING_CONVENTION "cdecl"
    CACHE STRING "How the SAT maker's library is called on 32-bit Windows: cdecl or stdcall")
set_property(CACHE PDV_SAT_CALLING_CONVENTION PROPERTY STRINGS cdecl stdcall)

foreach(url PDV_BACKEND_URL PDV_UPDATE_FEED_URL PDV_CEP_URL PDV_DEFAULT_IMAGE_URL)
    if(NOT ${url} MATCHES "^https://")
        message(FATAL_ERROR "${url} must be an https:// address, got '${${url}}'")
    endif()
endforeach()
if(NOT PDV_UPDATE_FEED_URL MATCHES "/tarvik/PDV/appcast\\.xml$")
    message(FATAL_ERROR "PDV_UPDATE_FEED_URL must end in /tarvik/PDV/appcast.xml")
endif()
if(NOT PDV_SOFTWARE_HOUSE_CNPJ MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$")
    message(FATAL_ERROR "PDV_SOFTWARE_HOUSE_CNPJ must be 14 digits, got '${PDV_SOFTWARE_HOUSE_CNPJ}'")
endif()
# Whole seconds, no more than a timer holds in milliseconds.
if(NOT PDV_REQUEST_TIMEOUT_SECONDS MATCHES "^[1-9][0-9]*$"
   OR PDV_REQUEST_TIMEOUT_SECONDS GREATER 2147483)
    message(FATAL_ERROR "PDV_REQUEST_TIMEOUT_SECONDS must be whole seconds from 1 to 2147483, "
                        "got '${PDV_REQUEST_TIMEOUT_SECONDS}'")
endif()
if(NOT PDV_SAT_CALLING_CONVENTION MATCHES "^(cdecl|stdcall)$")
    message(FATAL_ERROR "PDV_SAT_CALLING_CONVENTION must be cdecl or stdcall, "
                        "got '${PDV_SAT_CALLING_CONVENTION}'")
endif()

configure_file(${CMAKE_SOURCE_DIR}/src/services/config/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
