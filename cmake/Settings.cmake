# Build-time settings: configuration that is not the user's. Each is named by
# its role; the embedded defaults point at the local gateway (Tools/gateway).
set(VT_GATEWAY_BASE_URL "http://127.0.0.1:47380" CACHE STRING "Scheme and host (with port) of the service gateway")
set(VT_CHECK_WORD "velora-local-check" CACHE STRING "Fixed word of the daily request check value (secret)")
set(VT_BUNDLE_VERSION "3.2.0" CACHE STRING "Bundle version sent as APPVER")
set(VT_MODEL_IDENTIFIER "iPhone5,2" CACHE STRING "Device machine identifier")
set(VT_SYSTEM_VERSION "9.0" CACHE STRING "System version reported by the application object")
set(VT_SOCIAL_API_BASE_URL "http://127.0.0.1:47380" CACHE STRING "Scheme and host (with port) of the social service's API for posts through the device account")
set(VT_AD_BASE_URL "http://127.0.0.1:47380" CACHE STRING "Scheme and host (with port) of the advertising server")
set(VT_AD_UNIT_ROUTE_RESULT_FOOTER "/velora/transit/route_result_footer" CACHE STRING "Ad-unit path of the route result's footer banner (300 x 250)")
set(VT_AD_UNIT_TRANSIT_RESULT "/velora/transit_result_320x50" CACHE STRING "Ad-unit path of the route result's banner")
set(VT_AD_UNIT_CONFIG_1ST "/velora/config_1st_320x50" CACHE STRING "Ad-unit path of the settings menu's banner")
set(VT_WEB_BASE_URL "http://127.0.0.1:47380" CACHE STRING "Scheme and host (with port) of the service's smartphone web site (FAQ, terms, privacy and usage-support pages)")
set(VT_SUPPORT_MAIL_ADDRESS "support@velora.example" CACHE STRING "Address of the support desk that inquiry mails go to")
set(VT_SUPPORT_MAIL_DOMAIN "velora.example" CACHE STRING "Domain of the support desk's replies, named in the inquiry texts")
set(VT_NAVI_STORE_URL "https://store.example.com/apps/mapfanplus" CACHE STRING "Store page of the car-navigation application")
set(VT_ARCHIVE_HOSTS "127.0.0.1" CACHE STRING "Hosts (comma separated) from which a database archive may be fetched")

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
